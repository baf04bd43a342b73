/*
 * Tests a most-recently-used list kept under a settings-store key. Each Add puts a name at the
 * front, moving it there if it is already listed, and the list keeps at most MaxCount entries. The
 * stored layout is one value per entry, named by a single letter, plus an MRUList value whose
 * letters give the order newest first. Each test uses its own subkey under kBase so lists do not
 * see each other's entries, except where two lists share one key on purpose.
 */
#include "app/URecentFileList.h"
#include "app/URegistryUtil.h"

#include <gtest/gtest.h>

namespace {

// Per-test subkeys are appended to this base, and the trailing backslash makes kBase + "Order" a
// child key.
const QString kBase = QStringLiteral("Software\\Marrowby\\RecentFileListTest\\");

// Builds expected names counting down from 'from' to 'to' inclusive, newest first; numbered(12, 3)
// gives s12 down to s3, ten names.
QStringList numbered(int from, int to)
{
    QStringList names;
    for (int i = from; i >= to; --i)
        names.append(QString("/sessions/s%1.uld").arg(i));
    return names;
}

TEST(RecentFileList, NewestFirstWithoutDuplicates)
{
    TRecentFileList list(kBase + "Order");
    list.Add("/s/one.uld");
    list.Add("/s/two.uld");
    list.Add("/s/three.uld");
    EXPECT_EQ(list.Items(), QStringList({"/s/three.uld", "/s/two.uld", "/s/one.uld"}));

    // Re-adding an existing name moves it to the front instead of adding a second copy, and adding
    // it again while it is already first changes nothing.
    list.Add("/s/one.uld");
    EXPECT_EQ(list.Items(), QStringList({"/s/one.uld", "/s/three.uld", "/s/two.uld"}));
    list.Add("/s/one.uld");
    EXPECT_EQ(list.Items(), QStringList({"/s/one.uld", "/s/three.uld", "/s/two.uld"}));

    QStringList visited;
    // Enumerate must visit the entries in the same newest-first order that Items returns.
    list.Enumerate([&](const QString &name) { visited.append(name); });
    EXPECT_EQ(visited, list.Items());
}

TEST(RecentFileList, KeepsTheTenMostRecent)
{
    TRecentFileList list(kBase + "Cap");
    for (int i = 1; i <= 12; ++i)
        list.Add(QString("/sessions/s%1.uld").arg(i));
    // Twelve adds against a limit of ten drop s1 and s2, the two oldest.
    EXPECT_EQ(list.Items(), numbered(12, 3));

    list.Add("/sessions/s5.uld"); // already listed: moves, drops nothing
    QStringList expected = numbered(12, 3);
    expected.removeAll("/sessions/s5.uld");
    expected.prepend("/sessions/s5.uld");
    EXPECT_EQ(list.Items(), expected);
    // After the move the count is still exactly MaxCount, so a re-add never evicts an entry.
    EXPECT_EQ(list.Items().size(), TRecentFileList::MaxCount);
}

TEST(RecentFileList, StoresOneValuePerEntryAndTheOrderLetters)
{
    const QString key = kBase + "Layout";
    TRecentFileList list(key);
    list.Add("/a.uld");
    list.Add("/b.uld");
    list.Add("/a.uld");
    // Each entry is stored under its own letter. Re-adding /a.uld reuses letter a instead of
    // writing a new value, so MRUList reads "ab" with a first.
    EXPECT_EQ(ReadRegString(key, "a"), "/a.uld");
    EXPECT_EQ(ReadRegString(key, "b"), "/b.uld");
    EXPECT_EQ(ReadRegString(key, "MRUList"), "ab");
    list.Add("/c.uld");
    // A new name takes the next letter, c, and goes to the front of the order string.
    EXPECT_EQ(ReadRegString(key, "MRUList"), "cab");
}

TEST(RecentFileList, ListsOfOneKeyAgree)
{
    TRecentFileList session(kBase + "Shared");
    // Two objects on the same key: session sees launcher's later Add, so Items reflects the store
    // shared by both.
    TRecentFileList launcher(kBase + "Shared");
    session.Add("/x.ulq");
    launcher.Add("/y.ulq");
    EXPECT_EQ(session.Items(), QStringList({"/y.ulq", "/x.ulq"}));
    EXPECT_TRUE(TRecentFileList(kBase + "Other").Items().isEmpty());
}

TEST(RecentFileList, SkipsDamagedOrderEntries)
{
    const QString key = kBase + "Damaged";
    WriteRegString(key, "a", "/a.uld");
    WriteRegString(key, "b", "/b.uld");
    WriteRegString(key, "c", "");
    // The order string mixes the live letters b and a with z (no value), c (empty value), ?, a
    // repeated b and d (no value). Only b then a survive, and the duplicate b is listed once.
    WriteRegString(key, "MRUList", "bzac?bd");
    TRecentFileList list(key);
    EXPECT_EQ(list.Items(), QStringList({"/b.uld", "/a.uld"}));
    list.Add("/new.uld");
    EXPECT_EQ(list.Items(), QStringList({"/new.uld", "/b.uld", "/a.uld"}));
    // Letter c held only an empty value, so /new.uld can take it. The rewritten order keeps only
    // the letters of live entries.
    EXPECT_EQ(ReadRegString(key, "MRUList"), "cba") << "the first free letter is reused";
}

TEST(RecentFileList, WithoutKeyOrNameNothingIsStored)
{
    // A list built without a key stores nothing, and an empty name is ignored on a keyed list.
    TRecentFileList unset;
    unset.Add("/a.uld");
    EXPECT_TRUE(unset.Items().isEmpty());

    TRecentFileList list(kBase + "Empty");
    list.Add(QString());
    EXPECT_TRUE(list.Items().isEmpty());
}

} // namespace
