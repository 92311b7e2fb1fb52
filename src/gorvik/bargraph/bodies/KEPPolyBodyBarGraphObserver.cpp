/*
 * Writes a readable dump of the fans around a node, and detaches an observer from its graph when
 * it is destroyed. PrintNodeAdjacencies checks that the node is valid before PrintFans reads its
 * kind and bars, and PrintFans hands each bar it meets to PrintBar.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

namespace {

const char* NameOf(KEPPolyBodyBarGraph::NodeType type)
{
    switch (type) {
    case KEPPolyBodyBarGraph::eVertexNode:
        return " (vertex-node)";
    case KEPPolyBodyBarGraph::eEdgeNode:
        return " (edge-node)";
    case KEPPolyBodyBarGraph::eFaceNode:
        return " (face-node)";
    default:
        return " (unspecified)";
    }
}

std::string NameOf(std::optional<unsigned int> face)
{
    return face ? std::to_string(*face) : "none";
}

void PrintBar(KEPZOLOutput& out, const KEPPolyBodyBarGraph& graph, unsigned int node, unsigned int bar,
              unsigned int farNode)
{
    // The loop walked from a bar belongs to the face before it, so a bar without that face gets no
    // loop line, only its own line below.
    const auto face = graph.FaceBefore(node, bar);
    if (face) {
        out << "         Loop:";
        KEPPolyBarGraphNodeBarLoopIterator loop(graph.GetBarGraph());
        for (loop.Begin(node, bar); !loop.End(); ++loop) {
            out << " (N" << loop.GetNode() << ", B" << loop.GetBar() << ")";
            // Marks the steps whose face differs from the starting one, and goes on, so the whole
            // loop is still shown.
            if (graph.FaceBefore(loop.GetNode(), loop.GetBar()) != face)
                out << " *Bad Adjacency*";
        }
        out << '\n';
    }
    out << "       B" << bar << (graph.IsBoundaryBar(bar) ? "b " : "  ") << "N" << farNode << "; LA " << NameOf(face)
        << "; RA " << NameOf(graph.FaceAfter(node, bar)) << '\n';
}

void PrintFans(KEPZOLOutput& out, const KEPPolyBodyBarGraph& graph, unsigned int node)
{
    unsigned int nbFans = 0;
    // Fills in the number of fans as well, so it must run before the header line is written.
    const unsigned int nbBars = graph.GetBarGraph().GetNbBars(node, nbFans);
    out << NameOf(graph.GetNodeType(node)) << "\n   " << nbBars << " Bars; " << nbFans << " Fans \n";
    KEPPolyBarGraphNodeFullFanIterator fan(graph.GetBarGraph());
    // The inner loop stops at the end of one fan, and NextFan moves to the following one. Whether
    // the fan is closed is asked in between, while the iterator is still on it.
    for (fan.Begin(node); !fan.End(); fan.NextFan()) {
        out << "     Begin Fan\n";
        for (; !fan.End(); ++fan)
            PrintBar(out, graph, node, fan.GetBar(), fan.GetNode());
        out << "     End Fan" << (fan.IsFanClosed() ? " (closed)" : " (open)") << '\n';
    }
}

} // namespace

KEPPolyBodyBarGraphObserver::~KEPPolyBodyBarGraphObserver()
{
    // The pointer is null for an observer that watches nothing. Otherwise the graph must still be
    // alive here, as it is called to drop this observer.
    if (_graph)
        _graph->UnregisterObserver(*this);
}

void KEPPolyBodyBarGraphObserver::PrintNodeAdjacencies(const KEPPolyBodyBarGraph& graph, unsigned int node)
{
    KEPZOLOutput& out = KEPZOLOutput::GetOut();
    out << ">> Begin Node " << node;
    if (graph.GetBarGraph().IsNodeValid(node))
        PrintFans(out, graph, node);
    else
        out << " INVALID\n";
    out << ">> End Node " << node << '\n';
}
