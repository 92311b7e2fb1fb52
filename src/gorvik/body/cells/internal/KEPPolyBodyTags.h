#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

/// Lets a reader give cells the tags that they were written with, and a body the tag of its next cell.
class KEPPolyBodyTags {
public:
    static void SetCellTag(KEPPolyCell& cell, unsigned int tag) { cell.SetCellTag(tag); }
    static unsigned int GetNextTag(const KEPPolyBody& body) { return body.GetCellTag(); }
    static void SetNextTag(KEPPolyBody& body, unsigned int tag) { body.SetCellTag(tag); }
};
