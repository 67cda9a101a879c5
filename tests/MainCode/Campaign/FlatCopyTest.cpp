// Tests of the flat copy of a linked list: it follows the changes it is told of and is made again after others.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "MainCode/Campaign/FlatCopy.h"

namespace {
std::vector<int*> AsVector(const std::list<int*>& list) { return {list.begin(), list.end()}; }

TEST(FlatCopyTest, FollowsTheListThroughEveryKindOfChange)
{
    int a[5] = {};
    std::list<int*> list;
    CFlatCopy<int> copy;
    EXPECT_TRUE(copy.Get(list).empty());
    EXPECT_TRUE(copy.IsValid());
    enum EChange { ADD_AT_END, REMOVE_ALL_EQUAL, ADD_IN_FRONT, REVERSE };
    const struct {
        EChange change;
        int n; // the entry a[n]; null from 5 on
        bool bValid; // the copy follows without being made again
        bool bTake;  // the copy is taken after the change
    } cases[] = {
        {ADD_AT_END, 0, true, true},        {ADD_AT_END, 1, true, true},       {ADD_AT_END, 0, true, true},
        {ADD_AT_END, 2, true, true},        {REMOVE_ALL_EQUAL, 0, true, true}, {ADD_IN_FRONT, 3, false, false},
        {ADD_AT_END, 4, false, true},       {REVERSE, 0, false, true},         {REMOVE_ALL_EQUAL, 9, true, true},
        {REMOVE_ALL_EQUAL, 3, true, true},  {ADD_AT_END, 3, true, true},
    };
    for (const auto& c : cases) {
        int* p = c.n < 5 ? &a[c.n] : nullptr;
        switch (c.change) {
        case ADD_AT_END:
            list.push_back(p);
            copy.NoteAddedAtEnd(p);
            break;
        case REMOVE_ALL_EQUAL:
            list.remove(p);
            copy.NoteRemoved(p);
            break;
        case ADD_IN_FRONT:
            list.push_front(p);
            copy.Forget();
            break;
        case REVERSE:
            list.reverse();
            copy.Forget();
            break;
        }
        EXPECT_EQ(copy.IsValid(), c.bValid) << c.change << " " << c.n;
        if (copy.IsValid()) {
            EXPECT_EQ(copy.Entries(), AsVector(list)) << c.change << " " << c.n;
        }
        if (c.bTake) {
            EXPECT_EQ(copy.Get(list), AsVector(list)) << c.change << " " << c.n;
        }
    }
    EXPECT_EQ(list.size(), 4u);
}
} // namespace
