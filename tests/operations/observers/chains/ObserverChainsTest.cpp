/*
 * Runs chains of operations through the concatenators and checks that the final observer sees one
 * operation from the first inputs to the last result. RandomChain plays the operations and keeps
 * its own record of where each face came from, so the expected answer does not depend on the code
 * under test. Fixed cases then cover two inputs, flushed operands and the lifetime of intermediate
 * bodies. The last test compares the log text of a fixed run of events and checks that they are
 * passed on even if no log can be written.
 */
#include "gorvik/operations/observers/chains/KEPPolyBodyConcatenateUnaryObserver.h"
#include "gorvik/operations/observers/chains/KEPPolyBodyNaryObserverConcatenator.h"
#include "gorvik/operations/observers/chains/KEPPolyBodyNaryObserverLogger.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"
#include "tests/support/BodyEventRecorder.h"
#include "tests/support/Files.h"

#include <random>

namespace {

using Origins = BodyEventRecorder::Origins;

/// Random operations on bodies of faces alone, with the composition that they must add up to.
class RandomChain {
public:
    // The faces of the input start as their own origins, with orientation 1 and each corner mapped
    // to itself, so that every later step can extend a history that exists.
    explicit RandomChain(unsigned int seed) : _random(seed)
    {
        for (const KEPPolyFace* face : input->GetFaces())
            _histories[face] = {face, 1, {1, 2, 3}};
    }

    // Plays one operation that turns the last body into a new one. Each new face gets a random
    // origin among the old faces, so one old face may have several descendants or none. The tag
    // must be the one under which the observer knows the last body.
    void RunStep(KEPPolyBodyUnaryObserver& observer, int tag)
    {
        // The operand keeps the former body alive for this step, while last already names the
        // result.
        const auto operand = std::exchange(last, MakeFacesOnlyBody(NbFaces));
        observer.Begins(*operand, nullptr, tag);
        for (KEPPolyFace* face : last->GetFaces()) {
            KEPPolyFace* origin = operand->GetFace(1 + _random() % NbFaces);
            observer.BeginFace();
            observer.EndFace(face, origin);

            // One face in four on average counts as edited, with orientation 0; the others get 1
            // or -1 with equal odds.
            const int orientation = _random() % 4 == 0 ? 0 : (_random() % 2 ? 1 : -1);
            Corners images{1, 2, 3};
            std::ranges::shuffle(images, _random);
            KEPMapOfIntToInt map;
            // The new face inherits the history of its origin before this step is added. The
            // lookups may insert, which is harmless as std::map keeps references to its elements
            // valid.
            History& history = _histories[face] = _histories[origin];
            // Two reversals cancel out, as -1 times -1 is 1, while a single 0 keeps the product at
            // 0 through all later steps.
            history.orientation *= orientation;
            for (int i = 0; i < 3; ++i) {
                map.Insert(i + 1, images[i]);
                // Applies the new map after the old one. With old images {2, 3, 1} and new images
                // {3, 1, 2}, corner 1 goes to 2 and then to 1, and the whole becomes {1, 2, 3}.
                // Each turn reads and writes entry i alone, so no copy is needed.
                history.images[i] = images[history.images[i] - 1];
            }
            if (orientation != 0)
                observer.UneditedSurface(*face, *origin, *operand, tag, orientation, &map);
        }
        observer.Result(*last, nullptr);
        observer.Ends(S_OK);
    }

    // Compares what reached the recorder with the histories of the last body's faces. Call it
    // after the concatenator has sent its result.
    void ExpectComposed(BodyEventRecorder& recorder)
    {
        for (const KEPPolyFace* face : last->GetFaces()) {
            const History& history = _histories[face];
            // Exactly one origin is expected, a face of the input with tag 0; no face of an
            // intermediate body may show up.
            EXPECT_EQ(recorder.origins[face], (Origins{{history.origin, 0}}));
            // A face edited in any step must have no unedited entry. The assertion leaves the
            // method on a mismatch, before the map below is used.
            ASSERT_EQ(recorder.unedited.contains(face), history.orientation != 0);
            if (history.orientation == 0)
                continue;
            const auto& [origin, orientation, map] = recorder.unedited[face];
            EXPECT_EQ(origin, history.origin);
            EXPECT_EQ(orientation, history.orientation);
            EXPECT_EQ((Corners{map->GetOr(1), map->GetOr(2), map->GetOr(3)}), history.images);
        }
        EXPECT_EQ(recorder.status, S_OK);
    }

    static constexpr int NbFaces = 6;
    const KEPRef<KEPPolyBody> input = MakeFacesOnlyBody(NbFaces);
    // Declared after input, because members are initialized in the order of their declaration and
    // this one copies input.
    KEPRef<KEPPolyBody> last = input;

private:
    struct History {
        // The face of the input from which the chain started, never one of an intermediate body.
        const KEPPolyCell* origin;
        /// 0 once the face has been edited.
        int orientation;
        // Entry i holds the corner of the latest face to which corner i + 1 of the input face has
        // been carried.
        Corners images;
    };

    std::mt19937 _random;
    std::map<const KEPPolyFace*, History> _histories;
};

TEST(NaryConcatenator, RandomChainsEqualTheirComposition)
{
    // The remainders by 3 and by 4 pair each observer form with each length from one to four steps
    // within twelve seeds. Seed 7, for example, takes the unary proxy and runs four steps.
    for (unsigned int seed = 0; seed < 20; ++seed) {
        RandomChain chain(seed);
        BodyEventRecorder recorder;
        KEPPolyBodyUnaryObserverProxy unary(recorder);
        KEPPolyBodyBinaryObserverProxy binary(recorder);
        const std::array<KEPPolyBodyNaryObserver*, 3> forms{&recorder, &unary, &binary};
        KEPPolyBodyNaryObserverConcatenator concatenator(*forms[seed % 3]);
        KEPPolyBodyOperandIteratorOne inputs(*chain.input, nullptr);
        concatenator.Begins(inputs);
        // The tag is asked for again at each step, since the operand of a step is the result of
        // the one before.
        for (unsigned int step = 0; step <= seed % 4; ++step)
            chain.RunStep(*concatenator.LocalUnaryObserver(), concatenator.GetTagOfLocalResult());
        concatenator.Result(*chain.last, nullptr);
        concatenator.Ends(S_OK);
        chain.ExpectComposed(recorder);
    }
}

TEST(NaryConcatenator, GathersBothInputsAndForgetsWhatIsFlushed)
{
    const auto left = MakeWireBody(), right = MakeWireBody(), middle = MakeWireBody(), result = MakeWireBody();
    BodyEventRecorder recorder;
    KEPPolyBodyNaryObserverConcatenator concatenator(recorder);
    KEPPolyBodyOperandIteratorOne inputs(*left, nullptr, *right, nullptr);
    concatenator.Begins(inputs);

    KEPPolyBodyBinaryObserver& binary = *concatenator.LocalBinaryObserver();
    binary.Begins(*left, nullptr, *right, nullptr);
    binary.EndVertex(middle->GetVertex(1), left->GetEdge(1), right->GetEdge(2));
    binary.Ends(S_OK);
    // The two inputs hold the tags 0 and 1, so the first local result gets 2.
    ASSERT_EQ(concatenator.GetTagOfLocalResult(), 2);

    KEPPolyBodyUnaryObserver& unary = *concatenator.LocalUnaryObserver();
    unary.Begins(*middle, nullptr, 2);
    // An event without a result cell must add nothing; the trace at the end shows a single V.
    unary.EndVertex(nullptr, middle->GetVertex(1));
    unary.EndVertex(result->GetVertex(1), middle->GetVertex(1));
    concatenator.FlushLocalOperand(2);
    // Operand 2 has been flushed, so this vertex can no longer be led back to the inputs and is
    // not reported.
    unary.EndVertex(result->GetVertex(2), middle->GetVertex(1));
    concatenator.Result(*result, nullptr);
    // The origins skip the middle body and name the edges of both inputs, each under the tag of
    // its input.
    EXPECT_EQ(recorder.origins[result->GetVertex(1)], (Origins{{left->GetEdge(1), 0}, {right->GetEdge(2), 1}}));

    // Flushing the result's own tag drops what was gathered for it. The next event starts from the
    // flushed middle body, so the second Result comes through without any V.
    concatenator.FlushLocalOperand(3);
    unary.EndVertex(result->GetVertex(1), middle->GetVertex(1));
    concatenator.Result(*result, nullptr);
    EXPECT_EQ(recorder.trace, "(VRR");

    const AssertionRecorder assertions;
    // Tag 0 belongs to left, so using it for right must raise one assertion.
    unary.Begins(*right, nullptr, 0);
    unary.EndVertex(result->GetVertex(1), right->GetVertex(1));
    EXPECT_EQ(assertions.Count(), 1);
}

TEST(ConcatenateUnaryObserver, RandomChainsEqualTheirComposition)
{
    for (unsigned int seed = 0; seed < 20; ++seed) {
        RandomChain chain(seed);
        BodyEventRecorder recorder;
        KEPPolyBodyUnaryObserverProxy proxy(recorder);
        KEPPolyBodyConcatenateUnaryObserver observer(proxy);
        chain.RunStep(observer, 0);
        for (unsigned int step = 0; step < seed % 4; ++step) {
            // NextRun separates two runs. None follows the last one, which Concatenate closes
            // instead.
            observer.NextRun();
            chain.RunStep(observer, 0);
        }
        observer.Concatenate(true);
        chain.ExpectComposed(recorder);
    }
}

TEST(ConcatenateUnaryObserver, HoldsTheBodyOfACellThatNoRunReported)
{
    BodyEventRecorder recorder;
    KEPPolyBodyUnaryObserverProxy proxy(recorder);
    KEPPolyBodyConcatenateUnaryObserver observer(proxy);
    // Each turn of the loop gives up the previous body, so apart from the observer nothing in this
    // test keeps the early ones alive.
    auto last = MakeWireBody();
    for (int run = 0; run < 4; ++run) {
        const auto operand = std::exchange(last, MakeWireBody());
        observer.NextRun();
        observer.Begins(*operand, nullptr);
        // The first run reports no edge, so the trail back from the last edge stops at the body
        // which that run made.
        if (run != 0) {
            observer.EndEdge(last->GetEdge(1), operand->GetEdge(1));
            observer.EndEdge(last->GetEdge(1), operand->GetVertex(1));
        }
        observer.Result(*last, nullptr);
    }
    observer.Concatenate(true);
    EXPECT_EQ(recorder.trace, "(eER)");
    // No run here called Ends, and the status is E_NOTIMPL; the random chains, whose runs ended
    // with S_OK, give S_OK.
    EXPECT_EQ(recorder.status, E_NOTIMPL);
    // Reads the origin through its body's data, which needs that early body to be still held.
    EXPECT_TRUE(recorder.origins[last->GetEdge(1)].at(0).first->CastToEdge()->HasDarts());
}

TEST(NaryLogger, WritesAndPassesOnEveryEvent)
{
    const auto body = MakeFacesOnlyBody(2);
    KEPPolyFace &origin = *body->GetFace(1), &face = *body->GetFace(2);
    const TemporaryFolder folder;
    BodyEventRecorder recorder;
    // The second path lies in a folder that does not exist, so no log can be written there. The
    // recorder must still get every event, hence the trace that repeats itself.
    for (const char* name : {"log", "missing/log"}) {
        KEPPolyBodyNaryObserverLogger logger(folder.Path(name), &recorder);
        KEPPolyBodyOperandIteratorOne operands(*body, nullptr, -3, *body, nullptr, 4);
        KEPPolyBodyOperandCellIteratorOne cells(body.Get(), &origin, 4);
        // In the log the null point becomes dashes, and the point that was never set shows
        // 4294967295, which is -1 as an unsigned 32-bit number.
        const KEPPolyCellPoint point, *points[] = {nullptr, &point};
        const KEPPolyBody* bodies[] = {nullptr, body.Get()};
        const int tags[] = {-3, 4};
        KEPPolyNCellPointIterator<2> pointIterator(points, bodies, tags);
        logger.Begins(operands);
        logger.RequestGeometryEvents();
        logger.BeginVertex(&pointIterator);
        logger.EndVertex(nullptr, nullptr);
        logger.BeginFace();
        logger.AddTriangle(5, &origin, 6);
        logger.EndFace(&face, &cells);
        logger.UneditedSurface(face, origin, *body, 4, -1, nullptr);
        logger.Ends(E_NOTIMPL);
    }
    EXPECT_EQ(recorder.trace, "(vVf.Fu)(vVf.Fu)");
    // Faces are numbered from zero in the log: GetFace(1) appears as Face 0 and GetFace(2) as 1.
    // The log is read after the loop, when the logger is gone and has written its closing line.
    EXPECT_EQ(folder.Read("log"), "BEGIN LOGGING N-ARY OBSERVER EVENTS\n"
                                  ">> Begins (n-ary): \n   Operand -3   Operand 4\n"
                                  ">> RequestGeometryEvents: false\n"
                                  ">> BeginVertex : \n   ------------ CellPoint 4294967295 \n"
                                  ">> EndVertex:  - \n"
                                  ">> BeginFace \n"
                                  ">> AddTriangle: 5 from Face 0 Triangle 6\n"
                                  ">> EndFace: 1\n   Operand 4 Face 0\n"
                                  ">> UneditedSurface: 1\n   Operand 4 Face 0 Orientation -1\n"
                                  ">> Ends: FAILED\n"
                                  "END LOGGING N-ARY OBSERVER EVENTS\n");
}

} // namespace
