/*
 * Checks a graph of nodes and bars, where a node's record lists its bars in ordered fans, by
 * hand-written cases and then by random edits. Helpers build a graph and link the bars of its
 * triangles, and the hand-written cases compare return codes, records, loops and observer logs
 * with exact values. The random cases replay each edit on a plain map of next bars and compare it
 * with the graph after each step. Ids are handed out from 1 in order, so the bar numbers in a case
 * follow from the order of its bar list.
 */
#include "gorvik/bargraph/graph/KEPPolyBarGraphIterators.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>

namespace {

using Id = unsigned int;
using Ids = std::vector<Id>;
// Both markers stand in a record behind the last bar of a fan. A closed fan alone in its record
// goes without one: {3, 1, 2} is a ring, while {3, 1, Open, 2, Open} holds two open fans.
constexpr Id Open = KEPPolyBarGraphNode::OpenMarker;
constexpr Id Closed = KEPPolyBarGraphNode::ClosedMarker;

/// Nodes 1 to nbNodes, with a bar for each pair and a fan for each bar.
void Fill(KEPPolyBarGraph& graph, Id nbNodes, const std::vector<std::pair<Id, Id>>& bars)
{
    // AddNode writes the new id into node, which is what moves the loop on, so the graph must be
    // empty at the start. A failed ASSERT leaves only this helper, not the test that called it.
    for (Id node = 0; node < nbNodes;)
        ASSERT_EQ(graph.AddNode(node), S_OK);
    for (Id bar = 0; const auto& [a, b] : bars)
        ASSERT_EQ(graph.AddBar(0, a, b, 0, bar), S_OK);
}

// At each corner, links the bar arriving from the corner before to the bar leaving for the corner
// after. In the tetrahedron, {1, 3, 2} links bar 1 to bar 2 at node 1. Triangles that share a bar
// must run along it in opposite directions, or a bar would need two next bars at one node.
void LinkTriangles(KEPPolyBarGraph& graph, const std::vector<std::array<Id, 3>>& triangles)
{
    for (const auto& corners : triangles) {
        for (int i = 0; i < 3; ++i) {
            const Id node = corners[i];
            ASSERT_EQ(graph.LinkBars(graph.FindBar(corners[(i + 2) % 3], node), node,
                                     graph.FindBar(node, corners[(i + 1) % 3])),
                      S_OK);
        }
    }
}

void FillTetrahedron(KEPPolyBarGraph& graph)
{
    Fill(graph, 4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}});
    LinkTriangles(graph, {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}});
}

Ids LoopFrom(const KEPPolyBarGraph& graph, Id node, Id bar)
{
    Ids nodes;
    KEPPolyBarGraphNodeBarLoopIterator loop(graph);
    for (loop.Begin(node, bar); !loop.End(); ++loop)
        nodes.push_back(loop.GetNode());
    return nodes;
}

// Appends each event to a log that several recorders can share, so the order of calls between
// observers shows up in one string. The log is held by reference and must outlive the recorder.
class Recorder final : public KEPPolyBarGraphObserver {
public:
    Recorder(std::string& log, char name) : _log(log), _name(name) {}

    KEPStatus PrepareToRemoveNode(const KEPPolyBarGraph&, Id node) override { return Note("-node", node); }
    KEPStatus PrepareToRemoveBar(const KEPPolyBarGraph& graph, Id bar) override
    {
        // The bar must still be in its node's record when observers hear of its removal.
        EXPECT_NE(graph.GetRecord(graph.Node0(bar)).Find(bar), KEPPolyBarGraphNode::NoPosition);
        return Note("-bar", bar);
    }
    KEPStatus PrepareToMergeNodes(const KEPPolyBarGraph&, Id, Id merged) override { return Note("merging", merged); }
    KEPStatus ReactToMergeNodes(const KEPPolyBarGraph&, Id, Id merged) override { return Note("merged", merged); }
    KEPStatus PrepareToMergeBars(const KEPPolyBarGraph&, Id, Id, Id, Id bar) override { return Note("sewing", bar); }

private:
    KEPStatus Note(const char* event, Id id)
    {
        _log += std::string{_name, ':'} + event + std::to_string(id) + ' ';
        return S_OK;
    }

    std::string& _log;
    char _name;
};

TEST(BarGraph, LinksAndUnlinksFans)
{
    KEPPolyBarGraph graph;
    Fill(graph, 5, {{1, 2}, {1, 3}, {1, 4}});
    // A reference, so each check below sees the record as the latest edit left it.
    const Ids& items = graph.GetRecord(1).GetItems();
    EXPECT_EQ(graph.LinkBars(3, 1, 1), S_OK);
    EXPECT_EQ(items, (Ids{3, 1, Open, 2, Open}));
    // Bar 1 already comes after bar 3, so it cannot follow bar 2 as well. Repeating a link that
    // exists gives S_FALSE instead.
    EXPECT_EQ(graph.LinkBars(2, 1, 1), E_FAIL);
    EXPECT_EQ(graph.LinkBars(3, 1, 1), S_FALSE);
    EXPECT_EQ(graph.LinkBars(1, 1, 2), S_OK);
    EXPECT_EQ(graph.LinkBars(2, 1, 3), S_OK);
    EXPECT_EQ(items, (Ids{3, 1, 2}));

    Id bar = 0;
    EXPECT_EQ(graph.AddBar(0, 1, 5, 0, bar), S_OK);
    EXPECT_EQ(items, (Ids{3, 1, 2, Closed, 4, Open}));
    std::vector<Ids> fans;
    KEPPolyBarGraphNodeFullFanIterator fan(graph);
    // End() serves both loops: it stops the inner one at the end of a fan, and after NextFan() it
    // tells whether a fan is left. The closed fan gives its first node again at the end, hence {4,
    // 2, 3, 4}.
    for (fan.Begin(1); !fan.End(); fan.NextFan()) {
        for (fans.emplace_back(); !fan.End(); ++fan)
            fans.back().push_back(fan.GetNode());
    }
    EXPECT_EQ(fans, (std::vector<Ids>{{4, 2, 3, 4}, {5}}));

    // Cutting the ring 3, 1, 2 between 1 and 2 makes an open fan that starts at 2 and ends at 1.
    EXPECT_EQ(graph.UnlinkBars(1, 1, 2), S_OK);
    EXPECT_EQ(items, (Ids{2, 3, 1, Open, 4, Open}));
    EXPECT_EQ(graph.UnlinkBars(1, 1, 4), S_FALSE);
    EXPECT_EQ(graph.UnlinkBars(2, 1, 1), E_FAIL);

    KEPPolyBarGraphNodeFanIterator reversed(graph);
    EXPECT_EQ(graph.ReverseFan(reversed), E_FAIL);
    // Bar 3 is in the middle of the fan 2, 3, 1, yet the whole fan is reversed.
    reversed.Begin(1, 3);
    EXPECT_EQ(graph.ReverseFan(reversed), S_OK);
    EXPECT_EQ(items, (Ids{1, 3, 2, Open, 4, Open}));
}

TEST(BarGraph, ALongRecordKeepsTheEndsOfAClosedFanThroughEdits)
{
    // Node 1 has an open fan of bars 1 to 100, one of bar 101 alone, then a closed one of bars 102 to 105.
    KEPPolyBarGraph graph;
    std::vector<std::pair<Id, Id>> bars;
    for (Id far = 2; far <= 106; ++far)
        bars.emplace_back(1, far);
    Fill(graph, 106, bars);
    for (Id bar = 1; bar < 100; ++bar)
        ASSERT_EQ(graph.LinkBars(bar, 1, bar + 1), S_OK);
    for (const auto& [bar, next] : {std::pair{102u, 103u}, {103u, 104u}, {104u, 105u}, {105u, 102u}})
        ASSERT_EQ(graph.LinkBars(bar, 1, next), S_OK);

    // Each end of the closed fan is asked about in turn, after an edit, then again.
    const auto expectClosed = [&](Id last) {
        EXPECT_EQ(graph.PreviousBarInFan(1, 102), last);
        EXPECT_EQ(graph.NextBarInFan(1, last), 102u);
        EXPECT_EQ(graph.PreviousBarInFan(1, 102), last);
    };
    expectClosed(105);
    Id bar = 0;
    // The new bar goes in right after bar 1, ahead of the closed fan, so that fan moves further
    // along the record.
    ASSERT_EQ(graph.AddBar(1, 1, 2, 0, bar), S_OK);
    expectClosed(105);
    // These removals pull the closed fan back towards the front: from inside the first fan, from
    // its head, and then a whole fan of one bar with its marker.
    for (const Id removed : {bar, 1u, 101u}) {
        ASSERT_EQ(graph.RemoveBar(removed), S_OK);
        expectClosed(105);
    }
    ASSERT_EQ(graph.RemoveBar(105), S_OK);
    expectClosed(104);

    Ids items(99);
    std::iota(items.begin(), items.end(), 2);
    items.insert(items.end(), {Open, 102, 103, 104, Closed});
    EXPECT_EQ(graph.GetRecord(1).GetItems(), items);
}

TEST(BarGraph, CollapsesABarAndThenItsTwoTriangles)
{
    KEPPolyBarGraph graph;
    FillTetrahedron(graph);
    std::string log;
    Recorder first(log, 'a');
    Recorder second(log, 'b');
    graph.RegisterObserver(first);
    graph.RegisterObserver(second);

    ASSERT_EQ(graph.MergeNodes(1, 2), S_OK);
    // Observers hear the "prepare" calls in reverse order of registration and the "react" call in
    // order of registration. The collapsed bar goes before the merged node.
    EXPECT_EQ(log, "b:merging2 a:merging2 b:-bar1 a:-bar1 b:-node2 a:-node2 a:merged2 b:merged2 ");
    // The rings 1, 2, 3 at node 1 and 1, 5, 4 at node 2 lose bar 1 and join into the ring 2, 3, 5,
    // 4, which needs no marker.
    EXPECT_EQ(graph.GetNbBarsAndTags(1), 4u);
    Id bar = 0, previous = 0, next = 0;
    // Bars 2 and 4 now both join nodes 1 and 3, so the count is 2 and no single bar is given back.
    EXPECT_EQ(graph.FindUniqueBar(1, 3, bar, previous, next), 2u);
    EXPECT_EQ(bar, 0u);

    // The order of the end nodes matters. Bar 4 follows bar 2 at node 3, and bar 2 follows bar 4
    // at node 1, so only the call that names node 1 first can sew them.
    EXPECT_EQ(graph.MergeBars(3, 2, 1, 4), S_FALSE);
    EXPECT_EQ(graph.MergeBars(1, 2, 3, 4), S_OK);
    EXPECT_EQ(graph.MergeBars(4, 3, 1, 5), S_OK);
    EXPECT_EQ(LoopFrom(graph, 1, 2), (Ids{1, 3, 4}));
    EXPECT_EQ(LoopFrom(graph, 3, 2), (Ids{3, 1, 4}));
}

TEST(BarGraph, SewsACrackAndSplitsTheSeam)
{
    KEPPolyBarGraph graph;
    Fill(graph, 6, {{1, 2}, {2, 3}, {3, 1}, {5, 4}, {4, 6}, {6, 5}});
    LinkTriangles(graph, {{1, 2, 3}, {5, 4, 6}});
    ASSERT_EQ(graph.MergeNodes(1, 4), S_OK);
    ASSERT_EQ(graph.MergeNodes(2, 5), S_OK);
    ASSERT_EQ(graph.MergeBars(2, 1, 1, 4), S_OK);
    EXPECT_EQ(LoopFrom(graph, 1, 1), (Ids{1, 2, 3}));
    EXPECT_EQ(LoopFrom(graph, 2, 1), (Ids{2, 1, 6}));

    Id newNode = 0, newBar = 0;
    ASSERT_EQ(graph.SplitBar(1, newNode, newBar), S_OK);
    EXPECT_EQ(Ids({newNode, newBar}), (Ids{5, 4})) << "The ids freed last come back first";
    // Bar 1 now stops at the new node 5, and the new bar goes on from there to node 2, so both
    // loops gain node 5.
    EXPECT_EQ(LoopFrom(graph, 1, 1), (Ids{1, 5, 2, 3}));
    EXPECT_EQ(LoopFrom(graph, 2, newBar), (Ids{2, 5, 1, 6}));
}

TEST(BarGraph, RefusesBadIdsWithoutAWord)
{
    KEPPolyBarGraph graph;
    Fill(graph, 5, {{1, 2}, {3, 4}});
    ASSERT_EQ(graph.RemoveNode(5), S_OK);
    std::string log;
    Recorder recorder(log, 'a');
    // A copy with the same log and name is still not the registered observer: unregistering goes
    // by object, not by content.
    Recorder stranger(recorder);
    EXPECT_EQ(graph.RegisterObserver(recorder), S_OK);
    EXPECT_EQ(graph.RegisterObserver(recorder), S_FALSE);
    EXPECT_EQ(graph.UnregisterObserver(stranger), S_FALSE);

    Id node = 0, bar = 0;
    // No id, a removed node, an id never given out and a marker value.
    for (const Id bad : {0u, 5u, 99u, Closed}) {
        EXPECT_EQ(graph.MergeNodes(1, bad), E_FAIL);
        EXPECT_EQ(graph.AddBar(0, 1, bad, 0, bar), E_FAIL);
        EXPECT_EQ(graph.SplitBar(bad, node, bar), E_FAIL);
        EXPECT_EQ(graph.RemoveNode(bad), S_FALSE);
        EXPECT_EQ(graph.RemoveBar(bad), S_FALSE);
        EXPECT_EQ(graph.LinkBars(1, bad, 1), S_FALSE);
        EXPECT_EQ(graph.GetNbBars(bad) + graph.FindBar(bad, 1) + graph.FindBar(1, bad) + graph.Node0(bad), 0u);
    }
    EXPECT_EQ(graph.MergeNodes(1, 1), E_FAIL);
    // Bar 2 joins nodes 3 and 4, so nothing can be placed after it at node 1.
    EXPECT_EQ(graph.AddBar(2, 1, 3, 0, bar), E_FAIL);
    EXPECT_EQ(graph.MergeBars(1, 1, 2, 1), S_FALSE);
    EXPECT_EQ(graph.MergeBars(1, 1, 2, 2), S_FALSE);
    EXPECT_EQ(log, "");

    EXPECT_EQ(graph.RemoveNode(1), S_OK);
    EXPECT_EQ(log, "a:-node1 a:-bar1 ");
}

/// The next bar of each bar at each of its nodes, 0 at the end of an open fan.
using Successors = std::map<std::pair<Id, Id>, Id>;

/// Reads the next bars, and checks that the previous bars, asked first, agree with them.
Successors ReadSuccessors(const KEPPolyBarGraph& graph)
{
    Successors successors;
    std::map<std::pair<Id, Id>, Id> predecessors;
    for (KEPPolyBarGraphNodeIterator node(graph); !node.End(); ++node) {
        for (KEPPolyBarGraphNodeBarIterator bar(graph, *node); !bar.End(); ++bar) {
            if (const Id previous = graph.PreviousBarInFan(*node, *bar); previous != 0)
                predecessors[{*node, *bar}] = previous;
        }
        for (KEPPolyBarGraphNodeBarIterator bar(graph, *node); !bar.End(); ++bar) {
            const Id next = graph.NextBarInFan(*node, *bar);
            EXPECT_NE(graph.GetMate(*bar, *node), 0u);
            successors[{*node, *bar}] = next;
        }
    }
    std::map<std::pair<Id, Id>, Id> reversed;
    for (const auto& [place, next] : successors) {
        if (next != 0)
            reversed[{place.first, next}] = place.second;
    }
    EXPECT_EQ(predecessors, reversed);
    // Each bar is found once at each of its two nodes. This relies on no bar joining a node to
    // itself, as its two entries would share a key.
    EXPECT_EQ(successors.size(), 2 * graph.GetNbBars());
    return successors;
}

// Bars found at both nodes vanish. A bar whose next one vanishes takes the bar after it at the
// other node, and so on until one stays or the fan ends with 0. In the tetrahedron, merging 2 into
// 1 turns 3 -> 1 at node 1 and 1 -> 5 at node 2 into 3 -> 5.
Successors AfterMerge(const Successors& before, Id kept, Id merged)
{
    const auto collapses = [&](Id bar) { return before.contains({kept, bar}) && before.contains({merged, bar}); };
    Successors after;
    for (auto [place, next] : before) {
        const auto [node, bar] = place;
        if (collapses(bar))
            continue;
        for (Id side = node; collapses(next);) {
            side = side == kept ? merged : kept;
            next = before.at({side, next});
        }
        after[{node == merged ? kept : node, bar}] = next;
    }
    return after;
}

// Drops the removed bar at both its nodes, and whatever pointed to it takes its next bar: 2 -> 3
// -> 1 without 3 becomes 2 -> 1.
Successors AfterRemoval(const Successors& before, Id removed)
{
    Successors after;
    for (const auto& [place, next] : before) {
        if (place.second != removed)
            after[place] = next == removed ? before.at({place.first, removed}) : next;
    }
    return after;
}

/// Edits a graph of nodes 1 to nbNodes at random, and checks after each step that the next bar of each bar is the
/// model's. With a hub, half the edits start there. The first six kinds of edit add bars.
void EditAtRandom(KEPPolyBarGraph& graph, Id nbNodes, Id hub, int nbSteps, Id nbKinds = 40)
{
    // The fixed seed makes each run repeat the same edits.
    std::mt19937 random(16);
    const auto pick = [&](Id count) { return static_cast<Id>(random() % count); };
    // The position may fall on a marker or one past the end, so the result can be 0, meaning no
    // bar. The + 1 also keeps pick from dividing by zero on an empty record.
    const auto barAt = [&](Id node) { return graph.GetRecord(node).GetBar(pick(graph.GetNbBarsAndTags(node) + 1)); };

    Successors model = ReadSuccessors(graph);
    for (int step = 0; step < nbSteps; ++step) {
        const Id node = hub != 0 && random() % 2 == 0 ? hub : 1 + pick(nbNodes);
        // Never equal to node: with 5 nodes and node 5, the pick of 0 to 3 gives 1 to 4.
        const Id other = 1 + (node + pick(nbNodes - 1)) % nbNodes;
        const Id bar = barAt(node);
        const Id next = barAt(node);
        Id added = 0;
        if (const Id edit = pick(nbKinds); edit < 6) {
            ASSERT_EQ(graph.AddBar(bar, node, other, 0, added), S_OK);
            model[{other, added}] = 0;
            // The new bar takes over the next bar of the one it follows: adding 7 after 3 in 3 ->
            // 1 gives 3 -> 7 -> 1.
            model[{node, added}] = bar != 0 ? std::exchange(model.at({node, bar}), added) : 0;
        } else if (edit < 7) {
            ASSERT_EQ(graph.MergeNodes(node, other), S_OK);
            // Brings back the id the merge has just freed, so that nodes 1 to nbNodes all exist
            // again for the next step.
            ASSERT_EQ(graph.AddNode(added), S_OK);
            model = AfterMerge(model, node, other);
        } else if (edit < 9 && bar != 0) {
            ASSERT_EQ(graph.RemoveBar(bar), S_OK);
            model = AfterRemoval(model, bar);
        } else if (edit < 12 && bar != 0 && model.at({node, bar}) != 0) {
            ASSERT_EQ(graph.UnlinkBars(bar, node, std::exchange(model.at({node, bar}), 0)), S_OK);
        } else if (bar != 0 && next != 0) {
            // A link succeeds only from the end of an open fan to the start of one. The previous
            // bar must be read before LinkBars changes it.
            const bool isFree = model.at({node, bar}) == 0 && graph.PreviousBarInFan(node, next) == 0;
            ASSERT_EQ(graph.LinkBars(bar, node, next) == S_OK, isFree);
            if (isFree)
                model[{node, bar}] = next;
        }
        ASSERT_EQ(ReadSuccessors(graph), model) << "step " << step;
    }
}

TEST(BarGraph, RandomEditsAgreeWithAModelOfTheNextBar)
{
    constexpr Id NbNodes = 5;
    KEPPolyBarGraph graph;
    Fill(graph, NbNodes, {});
    EditAtRandom(graph, NbNodes, 0, 20000);
}

TEST(BarGraph, RandomEditsAtTheHubOfALargeFanAgreeWithTheModel)
{
    // A closed fan of triangles round node 1, whose record is far longer than any other.
    constexpr Id NbTriangles = 2000;
    KEPPolyBarGraph graph;
    std::vector<std::pair<Id, Id>> bars;
    std::vector<std::array<Id, 3>> triangles;
    for (Id rim = 2; rim < NbTriangles + 2; ++rim) {
        // The last rim node, 2001, wraps to node 2, which closes the fan round node 1.
        const Id nextRim = rim == NbTriangles + 1 ? 2 : rim + 1;
        bars.insert(bars.end(), {{1, rim}, {rim, nextRim}});
        triangles.push_back({1, rim, nextRim});
    }
    Fill(graph, NbTriangles + 1, bars);
    LinkTriangles(graph, triangles);
    unsigned int nbFans = 0;
    ASSERT_EQ(graph.GetNbBars(1, nbFans), NbTriangles);
    ASSERT_EQ(nbFans, 1u);

    // Bars put into the closed fan first, then edits of every kind, which soon open it.
    EditAtRandom(graph, NbTriangles + 1, 1, 100, 6);
    // The call reads its model afresh from the graph, so it carries on from the bars added above.
    EditAtRandom(graph, NbTriangles + 1, 1, 250);
}

} // namespace
