#pragma once

#include "gorvik/bargraph/graph/KEPPolyBarGraph.h"

/// Works out the record of the node that two nodes become, and leaves the graph as it is. The bars between the two are
/// left out, and the fans on either side of them joined. E_FAIL when the records contradict each other.
KEPStatus KEPPolyMergeFans(const KEPPolyBarGraph& graph, unsigned int kept, unsigned int merged,
                           std::vector<unsigned int>& items);
