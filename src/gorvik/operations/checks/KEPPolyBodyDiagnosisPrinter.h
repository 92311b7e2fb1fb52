#pragma once

#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

/// Puts into words what the checks have logged in a body's diagnoses. It runs no check itself.
class KEP_EXPORT KEPPolyBodyDiagnosisPrinter {
public:
    /// The name of the enumerator, or "Undefined error".
    static KEPUnicodeString GetStringFromError(KEPPolyBodyDiagnosis::Error error);
    static KEPUnicodeString GetStringFromGeoError(KEPPolyBodyGeoDiagnosis::Error error);
    /// The names of the codes that the word is made of, one to a line.
    static KEPUnicodeString GetStringFromErrors(int word);
    static KEPUnicodeString GetStringFromGeoErrors(int word);

    /// The names of the codes of the body, then of all its vertices, edges and faces, for each of the two diagnoses.
    static KEPUnicodeString ListOfAllErrors(const KEPPolyBody& body);
    /// The names of the codes of every entry, without saying which cell it is about.
    static void PrintAllErrors(const KEPPolyBody& body, KEPZOLOutput& output);
    /// A report of the topological diagnosis, with a line for each cell that has errors.
    static void Print(const KEPPolyBody& body, KEPZOLOutput& output);
};
