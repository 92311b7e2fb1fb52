#pragma once

#include "gorvik/platform/io/KEPFile.h"

#include <concepts>
#include <exception>
#include <memory>

/// Text output for dumps and reports: to the standard output, a file or a string. The locale changes nothing.
class KEP_EXPORT KEPZOLOutput {
public:
    /// Writes to the standard output.
    KEPZOLOutput() = default;
    KEPZOLOutput(KEPZOLOutput&&) noexcept = default;
    /// A file output saves what was written, as Close does, unless the destructor runs while an exception unwinds or
    /// the output has failed: then a save leaves the file at the path as it was.
    ~KEPZOLOutput();
    /// Appends to the string, which must outlive the output.
    static KEPZOLOutput ToString(std::string& text);
    /// A save, which reaches the path whole at Close or at the destructor, or a log, each of whose lines is there once
    /// flushed.
    static KEPZOLOutput ToFile(const KEPUnicodeString& path, KEPOutputFile::Mode mode = KEPOutputFile::eWholeOrNothing);

    /// The output that the whole process shares; the standard output until it is redirected.
    static KEPZOLOutput& GetOut();

    /// Sends what follows to another output (null: back to this one's own) and answers the previous redirection.
    KEPZOLOutput* Redirect(KEPZOLOutput* target);

    KEPZOLOutput& operator<<(std::string_view text);
    KEPZOLOutput& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
    KEPZOLOutput& operator<<(char character) { return *this << std::string_view(&character, 1); }
    /// A real number, with 6 significant digits.
    KEPZOLOutput& operator<<(double value);
    /// An address, as "0x" and hexadecimal digits.
    KEPZOLOutput& operator<<(const void* address);
    template <std::integral Integer>
    KEPZOLOutput& operator<<(Integer value)
    {
        return *this << std::string_view(std::to_string(value));
    }

    bool HasFailed() const;
    /// Pushes out what is buffered. E_FAIL when anything written so far was lost.
    KEPStatus Flush();
    /// Finishes the file of a file output: a save takes the path's place only now, and only when nothing was lost.
    /// E_FAIL when anything written was lost. Other outputs are flushed.
    KEPStatus Close();

private:
    std::string* _text = nullptr;
    std::unique_ptr<KEPOutputFile> _file;
    KEPZOLOutput* _redirection = nullptr;
    bool _failed = false;
    /// Those in flight when the output was made: a destructor that sees more runs for an exception.
    int _nbUncaughtExceptions = std::uncaught_exceptions();
};
