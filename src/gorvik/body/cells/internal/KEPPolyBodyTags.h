#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

/// Lets a reader give back what a stream says of a body and building does not make: the tags that cells were written
/// with, the tag of the body's next cell, and a vertex's fans of lone darts on a face.
class KEPPolyBodyTags {
public:
    static void SetCellTag(KEPPolyCell& cell, unsigned int tag) { cell.SetCellTag(tag); }
    static unsigned int GetNextTag(const KEPPolyBody& body) { return body.GetCellTag(); }
    static void SetNextTag(KEPPolyBody& body, unsigned int tag) { body.SetCellTag(tag); }

    /// Gives a vertex that is on the face by that point one more fan there, of a dart on no edge, as edits that take
    /// sides off a face leave it. Building never makes one, since the first side at the vertex takes its dart.
    static KEPStatus AddLoneFan(KEPPolyBody& body, KEPPolyFace& face, KEPPolyVertex& vertex,
                                KEPIPolySurfaceVertex& point)
    {
        return body.FaceAddLoneFan(face, vertex, point);
    }
};
