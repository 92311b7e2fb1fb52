/*
 * Checks sets of bars, each bar joining two vertices, together with their iterators, observers,
 * extraction from a mesh and value layers. The random test makes the same edits on a KEPPolyBars
 * and on the plain Model and compares them after each step. Recorder writes what an observer hears
 * into a shared string, so one comparison proves both the events and their order. Bars tied to a
 * mesh pass edits on in both directions.
 */
#include "gorvik/geometry/bars/KEPPolyBarsExtractor.h"
#include "gorvik/geometry/bars/KEPPolyBarsIterators.h"
#include "gorvik/geometry/bars/KEPPolySupportLayers.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

#include "tests/support/Assertions.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <random>

namespace {

using testing::ElementsAre;
using Ends = std::pair<int, int>;

std::map<int, Ends> ContentOf(const KEPPolyBars& bars)
{
    std::map<int, Ends> content;
    for (const int bar : KEPEach(KEPPolyBarsBarIterator(bars)))
        bars.GetBar(bar, content[bar].first, content[bar].second);
    return content;
}

struct Recorder final : KEPPolyBarsObserver {
    Recorder(std::string& sharedLog, char ownName) : log(sharedLog), name(ownName) {}

    KEPStatus ReactToAddBar(int, int, int bar) override { return Note('+', bar); }
    KEPStatus PrepareToRemoveBar(int bar) override { return Note('-', bar); }
    KEPStatus PrepareToMergeVertices(int, int removed) override { return Note('m', removed); }

    KEPStatus Note(char event, int number)
    {
        // An entry is name, event, one digit and a space, such as "b+1 ", so numbers above 9 would
        // not print as digits. The reaction runs after the entry, and an observer that leaves in
        // it has still logged the event.
        log += {name, event, static_cast<char>('0' + number), ' '};
        if (reaction)
            reaction();
        return S_OK;
    }

    std::string& log;
    char name;
    std::function<void()> reaction;
};

/// A plain list of bars that numbers them as a bar set does.
struct Model {
    int Add(int a, int b)
    {
        // The number freed last is used first: after removing 2 and then 5, the next bars get 5
        // and 2. With nothing freed the numbers run from 1 without gaps, so the count plus one is
        // new.
        const int bar = freed.empty() ? static_cast<int>(bars.size()) + 1 : freed.back();
        std::erase(freed, bar);
        bars[bar] = {a, b};
        return bar;
    }
    void Remove(int bar)
    {
        bars.erase(bar);
        freed.push_back(bar);
    }
    bool Joins(int bar, int a, int b) const { return bars.at(bar) == Ends(a, b) || bars.at(bar) == Ends(b, a); }

    std::map<int, Ends> bars;
    std::vector<int> freed;
};

TEST(Bars, RandomEditsMatchAPlainList)
{
    constexpr int NbVertices = 7;
    std::mt19937 random(3);
    KEPPolyBars bars;
    Model model;
    for (int step = 0; step < 1500; ++step) {
        const int a = 1 + random() % NbVertices, b = 1 + random() % NbVertices;
        int bar = random() % 25;
        const bool isDefined = model.bars.contains(bar);
        if (const auto edit = random() % 10; edit < 5) {
            ASSERT_EQ(bars.AddBar(a, b, bar), a == b ? S_FALSE : S_OK);
            ASSERT_EQ(bar, a == b ? 0 : model.Add(a, b));
        } else if (edit < 8) {
            ASSERT_EQ(bars.RemoveBar(bar), isDefined ? S_OK : E_FAIL);
            if (isDefined)
                model.Remove(bar);
        } else if (edit == 8) {
            ASSERT_EQ(bars.FlipBar(bar), isDefined ? S_OK : E_FAIL);
            if (isDefined)
                std::swap(model.bars[bar].first, model.bars[bar].second);
        } else {
            // The order in which the set drops the bars between a and b decides which number is
            // reused next, so the model follows BarsOf, and does so before the real merge changes
            // it. Vertex 0 has no bars, so merging a vertex with itself removes nothing.
            for (const int ofB : bars.BarsOf(a == b ? 0 : b)) {
                if (model.Joins(ofB, a, b))
                    model.Remove(ofB);
            }
            for (auto& [id, ends] : model.bars)
                ends = {ends.first == b ? a : ends.first, ends.second == b ? a : ends.second};
            ASSERT_EQ(bars.MergeVertices(a, b), a == b ? S_FALSE : S_OK);
        }

        ASSERT_EQ(ContentOf(bars), model.bars);
        ASSERT_EQ(bars.GetNbBars(), std::ssize(model.bars));
        int nbUsed = 0, largest = 0;
        for (int vertex = 1; vertex <= NbVertices; ++vertex) {
            const auto valence = std::ranges::count_if(
                model.bars, [&](auto& entry) { return entry.second.first == vertex || entry.second.second == vertex; });
            ASSERT_EQ(bars.GetNbBars(vertex), valence);
            nbUsed += valence > 0;
            largest = valence > 0 ? vertex : largest;
            int firstJoining = 0;
            // Several bars may join the same two vertices, and FindBar has to give the first of
            // them in iteration order.
            for (const int candidate : KEPEach(KEPPolyBarsVertexBarIterator(bars, a)))
                firstJoining = firstJoining == 0 && model.Joins(candidate, a, vertex) ? candidate : firstJoining;
            ASSERT_EQ(bars.FindBar(a, vertex), firstJoining);
            ASSERT_TRUE(a == vertex || *KEPPolyBarsVertexVertexBarIterator(bars, a, vertex) == firstJoining);
        }
        ASSERT_EQ(Ends(bars.GetNbVertices(), bars.GetMaxVertexIndex()), Ends(nbUsed, largest));
    }
}

TEST(Bars, ObserversHearNewestFirstAndMayLeaveMeanwhile)
{
    std::string log;
    const auto older = KEPMake<Recorder>(log, 'a'), newer = KEPMake<Recorder>(log, 'b');
    {
        // The inner block ends the life of both sets before the references are counted, so a count
        // of 1 means that the set has let its observer go.
        KEPPolyBars bars, other;
        EXPECT_EQ(bars.RegisterObserver(*older), S_OK);
        EXPECT_EQ(bars.RegisterObserver(*older), E_FAIL);
        EXPECT_EQ(other.RegisterObserver(*older), E_FAIL);
        EXPECT_EQ(bars.UnregisterObserver(*newer), E_FAIL);
        bars.RegisterObserver(*newer);

        EXPECT_TRUE(bars.Insert(1, 2));
        EXPECT_FALSE(bars.Insert(2, 1) || bars.Insert(0, 5) || bars.Remove(1, 3));
        EXPECT_EQ(bars.MergeVertices(1, 1), S_FALSE);
        newer->reaction = [&] { bars.UnregisterObserver(*newer); };
        EXPECT_TRUE(bars.Remove(2, 1));
        bars.MergeVertices(1, 2);
    }
    EXPECT_EQ(log, "b+1 a+1 b-1 a-1 am2 ");
    EXPECT_EQ(older->GetRefCount(), 1);
}

TEST(Bars, TheOthersStillHearWhenAnObserverTakesItsSuccessorAlong)
{
    std::string log;
    const auto oldest = KEPMake<Recorder>(log, 'a'), middle = KEPMake<Recorder>(log, 'b'),
               newest = KEPMake<Recorder>(log, 'c'), late = KEPMake<Recorder>(log, 'd');
    KEPPolyBars bars;
    for (Recorder* observer : {oldest.Get(), middle.Get(), newest.Get()})
        bars.RegisterObserver(*observer);
    // The middle observer would be next in line when it is taken out, and must not be called. The
    // late one joins during the first announcement and hears only from the second on.
    newest->reaction = [&] {
        bars.UnregisterObserver(*newest);
        bars.UnregisterObserver(*middle);
        bars.RegisterObserver(*late);
    };
    int bar = 0;
    bars.AddBar(1, 2, bar);
    bars.AddBar(2, 3, bar);
    EXPECT_EQ(log, "c+1 a+1 d+2 a+2 ");
}

TEST(Bars, FollowTheirMeshAndDriveIt)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, std::vector<KEPMathPoint>(5), {{1, 2, 3}, {3, 2, 4}, {3, 4, 5}});
    std::string log;
    KEPPolyBars bars(*mesh);
    EXPECT_EQ(KEPPolyBarsExtractor().Run(*mesh, bars), S_OK);
    // Bars are numbered as the triangles' sides are first met. Triangle 1 2 3 gives 1 to 3; in 3 2
    // 4 the side 3-2 is bar 2 already, so only 4 and 5 are new; 3 4 5 adds 6 and 7.
    EXPECT_EQ(ContentOf(bars),
              (std::map<int, Ends>{
                  {1, {1, 2}}, {2, {2, 3}}, {3, {3, 1}}, {4, {2, 4}}, {5, {4, 3}}, {6, {4, 5}}, {7, {5, 3}}}));
    bars.RegisterObserver(*KEPMake<Recorder>(log, 'a'));

    mesh->MergeVertices(3, 3);
    EXPECT_EQ(bars.MergeVertices(2, 1), S_OK);
    EXPECT_FALSE(mesh->IsVertexReferenced(1));
    mesh->RemoveVertex(5);
    mesh->MergeVertices(4, 2);
    EXPECT_EQ(log, "am1 a-7 a-6 am2 ");
    // Merging 1 into 2 and later 2 into 4 removes bars 1 and 4, whose ends meet, without a message
    // of their own. Bars 2, 3 and 5 now join the same two vertices and are all kept.
    EXPECT_EQ(ContentOf(bars), (std::map<int, Ends>{{2, {4, 3}}, {3, {3, 4}}, {5, {4, 3}}}));
}

TEST(Bars, AnIteratorWithoutASetAssertsAndIsAtItsEnd)
{
    const AssertionRecorder assertions;
    EXPECT_TRUE((++KEPPolyBarsBarIterator().Begin()).End());
    EXPECT_THAT(assertions.Messages(), ElementsAre("AssertionFailed:_Bars", "AssertionFailed:_Bars"));
}

template <class Layer>
std::string Printed(const Layer& layer)
{
    std::string text;
    KEPZOLOutput output = KEPZOLOutput::ToString(text);
    layer.Print(output);
    // The first line holds an address that can change from run to run, so the text is cut from
    // "0x" to the end of that line. Without a "0x" the erase would throw.
    return text.erase(text.find("0x"), text.find('\n') - text.find("0x"));
}

TEST(SupportLayers, KeepAndPrintAValueForEachDefinedElement)
{
    KEPPolyBars bars;
    for (const int vertex : {2, 3, 4})
        bars.Insert(1, vertex);
    bars.RemoveBar(2);
    KEPPolyBarsBarSupportLayer ofBars(bars);
    EXPECT_EQ(ofBars.Set(1, 7), S_OK);
    EXPECT_EQ(ofBars.Set(2, 7), E_FAIL);
    // Bar 2 is gone and left out. Bar 3 was not given a value, which this layer prints as a
    // failure, whereas the facet layer below shows 0 for such an element.
    EXPECT_EQ(Printed(ofBars), "KEPPolyBarsBarSupportLayer \n  Bar 1: 7\n  Bar 3: *** FAILED TO RETRIEVE KEY ***\n");

    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    KEPPolySurfaceFacetSupportLayer ofFacets(*mesh);
    EXPECT_EQ(ofFacets.Set(0, 1), E_FAIL);
    EXPECT_EQ(ofFacets.Set(2, -4), S_OK);
    EXPECT_EQ(Printed(ofFacets), "KEPPolySurfaceFacetSupportLayer \n  Facet 1: 0\n  Facet 2: -4\n");
}

} // namespace
