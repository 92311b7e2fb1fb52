/*
 * Validates a body bar graph node by node, and can correct the kind of a node. Building a
 * NodeCheck runs the whole node test from its constructor: the bars and corners of a fan are
 * compared, corners with a known face are walked as loops, and the kind is judged last from what
 * the fans left in the private fields. Findings are bits that are or'ed together, so one pass can
 * report several. The public methods copy or accumulate these results. The surface vertex test is
 * separate and reads surface layers rather than fans.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraphChecker.h"

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraphIterators.h"

namespace {

using enum KEPPolyBodyBarGraphChecker::Error;
using Face = KEPPolyBodyBarGraph::Face;

KEPStatus StatusOf(int errors)
{
    return errors == 0 ? S_OK : S_FALSE;
}

/// Checks one node as it is made.
class NodeCheck {
public:
    NodeCheck(const KEPPolyBodyBarGraph& graph, unsigned int node) : _graph(graph), _node(node)
    {
        KEPPolyBarGraphNodeFanIterator fan(graph.GetBarGraph());
        for (fan.Begin(node); !fan.End(); ++fan)
            CheckFan(fan);
        // Has to come after the fans, since it reads the edge bar count and the flags that they
        // fill in.
        CheckKind();
    }

    int errors = 0;
    unsigned int loops2 = 0;
    unsigned int loops3 = 0;
    unsigned int loopsMore = 0;

private:
    void Report(KEPPolyBodyBarGraphChecker::Error error, bool found) { errors |= found ? error : 0; }

    void CheckFan(KEPPolyBarGraphNodeFanIterator& fan)
    {
        const unsigned int first = fan.GetBar();
        unsigned int last = 0;
        // The trailing bar is stored before the fan advances, so it ends on the final bar. The
        // value 0 stands for no bar, which spares the first bar the corner check.
        for (; !fan.End(); last = fan.GetBar(), ++fan) {
            CheckBar(fan.GetBar());
            if (last != 0)
                CheckInnerCorner(last, fan.GetBar());
        }

        const Face beforeFirst = _graph.FaceBefore(_node, first);
        const Face afterLast = _graph.FaceAfter(_node, last);
        // A closed fan needs one same face on both sides of the corner where it closes, and an
        // open fan must have none at either end. Faces 7 and 7 pass when closed, while 7 and none
        // fail in both cases.
        Report(eFacesDisagree, fan.IsFanClosed() ? !beforeFirst || beforeFirst != afterLast : beforeFirst || afterLast);
        // The inner corners leave out the one between the last bar and the first, so its loop is
        // walked here.
        if (fan.IsFanClosed())
            WalkLoop(first);

        if (first == last) {
            _hasLoneBar = true;
            return;
        }
        const unsigned int face = _graph.FaceBefore(_node, last).value_or(0);
        // The first fan of several bars is compared with itself and cannot set the flag. A later
        // one with face 5 after face 3 does.
        _isMixed |= _faceOfFans.value_or(face) != face;
        _faceOfFans = face;
    }

    void CheckBar(unsigned int bar)
    {
        if (_graph.IsEdgeBar(bar)) {
            // The count must grow for the first edge bar too, though it has no earlier cell to
            // compare with. Cells 4, 4, 6 set the flag at the third bar.
            _isMixed |= _nbEdgeBars++ != 0 && _graph.GetBarCell(bar) != _edge;
            _edge = _graph.GetBarCell(bar);
            return;
        }
        const Face before = _graph.FaceBefore(_node, bar);
        const Face after = _graph.FaceAfter(_node, bar);
        // One side may lack a face: none and 4 pass, while 4 and 5, or none and none, are errors.
        Report(eBadFaceBar, (!before && !after) || (before && after && before != after));
    }

    void CheckInnerCorner(unsigned int previous, unsigned int bar)
    {
        const Face afterPrevious = _graph.FaceAfter(_node, previous);
        const Face face = _graph.FaceBefore(_node, bar);
        Report(eMissingFace, !afterPrevious || !face);
        if (afterPrevious && face) {
            Report(eFacesDisagree, afterPrevious != face);
            WalkLoop(bar);
        }
    }

    void WalkLoop(unsigned int bar)
    {
        const Face face = _graph.FaceBefore(_node, bar);
        int nbSteps = 0;
        KEPPolyBarGraphNodeBarLoopIterator loop(_graph.GetBarGraph());
        for (loop.Begin(_node, bar); !loop.End(); ++loop, ++nbSteps)
            Report(eFacesDisagree, _graph.FaceBefore(loop.GetNode(), loop.GetBar()) != face);
        // A walk that stops on bar 0 never came back, so it is not counted. Any closed walk of
        // other than 2 or 3 steps goes to loopsMore.
        if (loop.GetBar() == 0)
            errors |= eOpenLoop;
        else
            ++(nbSteps == 2 ? loops2 : (nbSteps == 3 ? loops3 : loopsMore));
    }

    void CheckKind()
    {
        // A vertex node is accepted whatever meets there, so it gets neither kind error.
        const auto type = _graph.GetNodeType(_node);
        if (type == KEPPolyBodyBarGraph::eVertexNode)
            return;
        Report(eShouldBeEdgeNode, !_isMixed && _nbEdgeBars == 2 && type == KEPPolyBodyBarGraph::eFaceNode);
        // Both kind bits can be set at once: a face node with two bars of one edge, a lone bar and
        // a fan of several bars gets the two. One or three edge bars also ask for a vertex node.
        Report(eShouldBeVertexNode, _isMixed || (_nbEdgeBars != 0 && _nbEdgeBars != 2) || (_hasLoneBar && _faceOfFans));
    }

    const KEPPolyBodyBarGraph& _graph;
    unsigned int _node;
    unsigned int _nbEdgeBars = 0;
    unsigned int _edge = 0;
    /// Known once a fan of several bars is met.
    std::optional<unsigned int> _faceOfFans;
    bool _hasLoneBar = false;
    /// Several edges meet here, or fans of several faces.
    bool _isMixed = false;
};

// Stops at the first face whose layers answer 0 for the node, so the result is one bit however
// many faces lack a vertex.
int SurfaceVertexErrors(const KEPPolyBodyBarGraph& graph, unsigned int node)
{
    KEPPolyBodyBarGraphNodeFaceIterator face(graph);
    for (face.Begin(node); !face.End(); ++face) {
        const KEPPolyBodyBarGraphSurfaceLayers* layers = graph.GetSurfaceLayers(face.GetFace());
        if (layers && layers->SurfaceVertexOf(node) == 0)
            return eMissingSurfaceVertex;
    }
    return 0;
}

} // namespace

KEPStatus KEPPolyBodyBarGraphChecker::CheckNodeAdjacencies(const KEPPolyBodyBarGraph& graph, unsigned int node,
                                                           unsigned int& loops2, unsigned int& loops3,
                                                           unsigned int& loopsMore, int& errors) const
{
    const NodeCheck check(graph, node);
    loops2 = check.loops2;
    loops3 = check.loops3;
    loopsMore = check.loopsMore;
    errors = check.errors;
    return StatusOf(errors);
}

KEPStatus KEPPolyBodyBarGraphChecker::CheckAdjacentFaceSurfaceVertex(const KEPPolyBodyBarGraph& graph,
                                                                     unsigned int node, int& errors) const
{
    errors = SurfaceVertexErrors(graph, node);
    return StatusOf(errors);
}

KEPStatus KEPPolyBodyBarGraphChecker::CheckBarGraph(const KEPPolyBodyBarGraph& graph, unsigned int& loops2,
                                                    unsigned int& loops3, unsigned int& loopsMore, int& errors) const
{
    errors = 0;
    for (const unsigned int node : KEPEach(KEPPolyBarGraphNodeIterator(graph.GetBarGraph()))) {
        const NodeCheck check(graph, node);
        // A triangle is counted from each node whose corner is walked, so a single one can add 3
        // to loops3.
        loops2 += check.loops2;
        loops3 += check.loops3;
        loopsMore += check.loopsMore;
        errors |= check.errors | SurfaceVertexErrors(graph, node);
    }
    return StatusOf(errors);
}

KEPStatus KEPPolyBodyBarGraphChecker::CheckAndFixBarGraph(KEPPolyBodyBarGraph& graph, int& errors) const
{
    errors = 0;
    for (const unsigned int node : KEPEach(KEPPolyBarGraphNodeIterator(graph.GetBarGraph()))) {
        const int found = NodeCheck(graph, node).errors;
        // Tested first because both kind bits may be set, and the vertex kind then has to win.
        if (found & eShouldBeVertexNode)
            graph.UpdateVertexNode(node, 0);
        else if (found & eShouldBeEdgeNode)
            graph.UpdateEdgeNode(node, 0);
        // Only the kind bits are dropped: a found value of 68 (64 + 4) leaves 4, eFacesDisagree.
        errors |= (found & ~(eShouldBeVertexNode | eShouldBeEdgeNode)) | SurfaceVertexErrors(graph, node);
    }
    return StatusOf(errors);
}
