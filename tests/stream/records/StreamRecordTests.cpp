/*
 * Checks the records that let a stream refer to an object by tag: the writing side finds a tag for
 * an object, the reading side an object for a tag. Most cases drive the records directly, without
 * a stream. Where both sides take part, they are given the same objects in the same order, because
 * their tags agree only if both count alike. A long random run compares the writing record with
 * plain maps, and the last case covers the lookup from ids to ranks.
 */
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"

#include "tests/stream/records/Exchange.h"

#include <array>
#include <map>
#include <random>

namespace {

// An object without a tag is reported as a failure, yet the test goes on with what Find left in
// the tag, which is 0 for a miss.
template <class Object>
unsigned int TagOf(const KEPPolyStreamRecord& record, const Object* object)
{
    unsigned int tag = 0;
    EXPECT_TRUE(record.Find(object, tag));
    return tag;
}

TEST(UnstreamRecord, KeepsTheFirstObjectOfATagAndCountsItsReferences)
{
    const auto first = KEPAdopt(KEPPolyPoint::New());
    const auto second = KEPAdopt(KEPPolyPoint::New());
    {
        // The inner scope ends the life of both records before the last check, which shows that
        // they gave their references back.
        KEPPolyUnstreamRecord record;
        EXPECT_EQ(record.GenerateTag(), 1U);
        EXPECT_EQ(record.Record(7, first.Get()), S_OK);
        // A tag that is taken is refused, and the first object stays, as the lookup through the
        // copy confirms below.
        EXPECT_EQ(record.Record(7, second.Get()), E_FAIL);
        // The casts choose the overload: a null curve is an error, while a null cell is accepted
        // with S_FALSE.
        EXPECT_EQ(record.Record(9, static_cast<KEPIPolyCurve*>(nullptr)), E_FAIL);
        EXPECT_EQ(record.Record(9, static_cast<KEPPolyCell*>(nullptr)), S_FALSE);

        KEPPolyUnstreamRecord copy = record;
        KEPIPolyPoint* point = nullptr;
        KEPIPolyCurve* curve = nullptr;
        EXPECT_TRUE(copy.Find(7, point));
        EXPECT_EQ(point, first.Get());
        // Tag 7 belongs to a point, so asking for a curve under it finds nothing.
        EXPECT_FALSE(copy.Find(7, curve));
        // Counting goes on after the highest tag recorded, 7, although just one tag was generated.
        // The two null attempts at tag 9 left no trace, or this would be 10.
        EXPECT_EQ(copy.GenerateTag(), 8U);
        // One reference is the test's own, one the record's and one the copy's.
        EXPECT_EQ(first->GetRefCount(), 3);
    }
    EXPECT_EQ(first->GetRefCount(), 1);
}

TEST(StreamRecord, ForgetsWhatWasRecordedAfterAMark)
{
    const auto kept = KEPAdopt(KEPPolyPoint::New());
    const auto forgotten = KEPAdopt(KEPPolyPoint::New());
    KEPPolyStreamRecord record;
    record.Record(kept.Get(), record.GenerateTag());
    const KEPPolyStreamRecord::Mark mark = record.GetMark();
    record.Record(forgotten.Get(), record.GenerateTag());
    record.RecordNumbering(*forgotten, std::make_shared<KEPPolyStreamNumbering>());
    // Takes back the tag, the numbering and the counter together. If the counter stayed at 2, the
    // next tag would be 3 and would no longer match what a reader counts.
    record.ForgetSince(mark);

    unsigned int tag = 0;
    EXPECT_FALSE(record.Find(forgotten.Get(), tag));
    EXPECT_FALSE(record.FindNumbering(*forgotten));
    EXPECT_EQ(TagOf(record, kept.Get()), 1U);
    EXPECT_EQ(record.GenerateTag(), 2U);
    record.Record(forgotten.Get(), 2);
    EXPECT_EQ(TagOf(record, forgotten.Get()), 2U);
}

TEST(StreamRecord, AgreesWithAPlainModelThroughGrowthAndMarksTakenBack)
{
    // Enough objects for the table to grow several times, tags of any value, numberings given before and after tags,
    // and marks taken back in any order, each of which must leave the record as it was when the mark was taken.
    struct Model {
        std::map<const void*, unsigned int> tags;
        // A null numbering is an entry of its own here. Looking it up gives the same null as a
        // missing one, so only the count in the mark tells the two apart.
        std::map<const void*, KEPPolyStreamRecord::Numbering> numberings;
        unsigned int currentTag = 0;
    };
    std::vector<KEPRef<KEPPolyPoint>> points;
    for (int n = 0; n < 1500; ++n)
        points.push_back(KEPAdopt(KEPPolyPoint::New()));
    const std::array<KEPPolyStreamRecord::Numbering, 3> numberings = {
        std::make_shared<KEPPolyStreamNumbering>(), std::make_shared<KEPPolyStreamNumbering>(), nullptr};

    KEPPolyStreamRecord record;
    Model model;
    // Each mark is stored with a full copy of the model as it was then, which is what the record
    // must match after it goes back.
    std::vector<std::pair<KEPPolyStreamRecord::Mark, Model>> marks;
    const auto agrees = [&](const KEPIPolyPoint* point) {
        // Starts at a value other than 0, to show that a failed Find resets the tag instead of
        // leaving it alone.
        unsigned int tag = 7;
        const auto tagged = model.tags.find(point);
        const bool isTagged = tagged != model.tags.end();
        EXPECT_EQ(record.Find(point, tag), isTagged);
        EXPECT_EQ(tag, isTagged ? tagged->second : 0U);
        // Null can have a tag but no numbering, since numberings are looked up by reference.
        if (point) {
            const auto numbered = model.numberings.find(point);
            EXPECT_EQ(record.FindNumbering(*point), numbered == model.numberings.end() ? nullptr : numbered->second);
        }
    };
    // A fixed seed makes a failing run repeatable.
    std::mt19937 random(35);
    for (int step = 0; step < 30000 && !testing::Test::HasFailure(); ++step) {
        const KEPIPolyPoint* point = step % 101 == 0 ? nullptr : points[random() % points.size()].Get();
        switch (random() % 10) {
        case 0:
        case 1:
        case 2: {
            // A third of the tags are picked from 0 to 3 without the counter, so different objects
            // share tags and 0 occurs as a tag that was really given.
            const unsigned int tag = random() % 3 == 0 ? static_cast<unsigned int>(random() % 4) : record.GenerateTag();
            // Read before the call to Record, so the later comparison expects that recording a tag
            // does not move the counter on this side.
            model.currentTag = record.GetCurrentTag();
            // Emplace keeps the first tag of an object, as the record must when it answers
            // S_FALSE.
            const bool isNew = model.tags.emplace(point, tag).second;
            EXPECT_EQ(record.Record(point, tag), isNew ? S_OK : S_FALSE);
            break;
        }
        case 3:
        case 4:
            if (point) {
                const auto& numbering = numberings[random() % numberings.size()];
                model.numberings.emplace(point, numbering);
                record.RecordNumbering(*point, numbering);
            }
            break;
        case 5:
            if (marks.size() < 6)
                marks.emplace_back(record.GetMark(), model);
            break;
        case 6:
            if (!marks.empty()) {
                // Picks any mark, not just the latest, so several marks' worth of entries may go
                // at once.
                const auto at = marks.begin() + random() % marks.size();
                record.ForgetSince(at->first);
                model = at->second;
                // The later marks describe entries that no longer exist, so they go together with
                // the one used. The model is copied first, because erasing invalidates the
                // iterator.
                marks.erase(at, marks.end());
                for (const auto& kept : points)
                    agrees(kept.Get());
                EXPECT_EQ(record.GetCurrentTag(), model.currentTag);
                EXPECT_EQ(record.GetMark().nbTags, std::ssize(model.tags));
                EXPECT_EQ(record.GetMark().nbNumberings, std::ssize(model.numberings));
            }
            break;
        default:
            break;
        }
        agrees(point);
    }
    for (const auto& kept : points)
        agrees(kept.Get());
    agrees(nullptr);
}

TEST(StreamRecord, BothSidesTagABodyAlikeInTheOrderOfItsCellTags)
{
    const auto body = MakeFacesOnlyBody(3);
    KEPPolyStreamRecord written;
    KEPPolyUnstreamRecord read;
    std::vector<KEPPolyFace*> faces;
    // Reverses the body's order, so that tags following the body instead of its cell tags would be
    // noticed.
    for (KEPPolyFace* face : body->GetFaces())
        faces.insert(faces.begin(), face);
    // The loop variable is a cell, which makes the records file the faces as cells and not as some
    // other kind.
    for (KEPPolyCell* face : faces) {
        written.Record(face, written.GenerateTag());
        read.Record(written.GetCurrentTag(), face);
    }
    written.RecordAllEntities(*body);
    // The three faces took tags 1 to 3, so the reader is told to start at 4, while the writer goes
    // on from its own counter.
    read.RecordAllEntities(4, *body);
    for (int rank = 0; rank < 3; ++rank) {
        KEPIPolySurface* surface = nullptr;
        EXPECT_TRUE(read.Find(4 + rank, surface));
        EXPECT_EQ(surface, &faces[rank]->GetSurface());
        EXPECT_EQ(TagOf(written, surface), 4U + rank);
    }
}

TEST(StreamRecord, TagsEachFaceThenEachSideThenEachFreeCurve)
{
    // The cube has 6 faces with 4 sides each, which makes 30 tags. Two faces on one mesh still use
    // up a tag each.
    const std::pair<KEPRef<KEPPolyBody>, unsigned int> cases[] = {
        {MakeCubeBody(), 6 + 24}, {MakeWireBody(3), 3}, {MakeTwoFacesOnOneMeshBody(), 2 + 8}};
    for (const auto& [body, nbTags] : cases) {
        KEPPolyStreamRecord written;
        KEPPolyUnstreamRecord read;
        written.RecordAllEntities(*body);
        read.RecordAllEntities(1, *body);
        EXPECT_EQ(written.GetCurrentTag(), nbTags);
        EXPECT_EQ(read.GenerateTag(), nbTags + 1);
        for (const KEPPolyEdge* edge : body->GetEdges()) {
            KEPIPolyCurve* curve = nullptr;
            EXPECT_TRUE(read.Find(TagOf(written, KEPPolyGetACurve(edge)), curve));
            EXPECT_EQ(curve, KEPPolyGetACurve(edge));
        }
    }
}

TEST(StreamRecord, WhatWasTaggedWithoutBeingWrittenKeepsItsIds)
{
    const auto mesh = RecordTests::MakeMeshWithHoles();
    RecordTests::Exchange exchange;
    // Both sides know the mesh as tag 1, but no numbering is recorded for it, so the line must
    // name its vertices by their own ids. Ranks would show at once: vertices 1 and 7 are missing,
    // and counting without them turns 8 into 6.
    exchange.written.Record(mesh.Get(), exchange.written.GenerateTag());
    exchange.read.Record(1, mesh.Get());
    const auto line = exchange.Curve(*MakeLineOn(*mesh, {8, 12, 16}));
    ASSERT_TRUE(line);
    EXPECT_THAT(SurfaceVerticesAlong(*line->CastToSurfaceVertexLine()), testing::ElementsAre(8, 12, 16));
}

TEST(IdRanks, RanksSequentialDenseAndSparseIds)
{
    // A plain sequence, a short range with a gap and a negative id, and the extremes of int, whose
    // difference does not fit an int. The rank is the position in the list as given, not in sorted
    // order: in {3, -1, 2} the id 3 has rank 0.
    for (const std::vector<int>& ids : {std::vector{1, 2, 3}, {3, -1, 2}, {INT_MAX, 2, INT_MIN}}) {
        const KEPPolyIdRanks ranks(ids);
        for (int rank = 0; rank < 3; ++rank)
            EXPECT_EQ(ranks.RankOf(ids[rank]), rank);
        for (const int absent : {0, 4, -2, INT_MIN + 1})
            EXPECT_EQ(ranks.RankOf(absent), KEPPolyIdRanks::NoRank);
    }
}

} // namespace
