/*
 * Checks how SystemInformation groups its entries and when it reads them. An entry carries a
 * reader function instead of a value: Add stores it, Read calls it to build the page, and Report
 * calls it only for entries that are not private. The helper below turns each row into one string,
 * so order, category, value and privacy are compared together.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/debug_panel/SystemInformation.h"

namespace Orvik::DebugPanel::Testing {
namespace {

using Rows = std::vector<std::string>;

// Goes through Read, so each call runs the readers again and shows up in the tests' read counters.
Rows Lines(const SystemInformation& info)
{
    Rows lines;
    for (const SystemInformation::Row& row : info.Read())
        lines.push_back(row.category + "|" + row.title + "|" + row.value + (row.isPrivate ? "|private" : ""));
    return lines;
}

TEST(SystemInformationTest, ValuesAreReadEachTimeThePageIsShown)
{
    SystemInformation info;
    int reads = 0;
    std::string version = "6.1";
    info.Add(InfoEntry::Create("AppsFlyer", [&] {
                 ++reads;
                 return version;
             }),
             "Analytics");
    EXPECT_EQ(reads, 0) << "nothing is read when the entry is added";
    EXPECT_EQ(Lines(info), (Rows{"Analytics|AppsFlyer|6.1"}));
    version = "6.2";
    EXPECT_EQ(Lines(info), (Rows{"Analytics|AppsFlyer|6.2"}));
    // One read for each of the two calls above; a cached value would have left the count at 1 and
    // shown 6.1 again.
    EXPECT_EQ(reads, 2);
}

TEST(SystemInformationTest, EntriesAreGroupedByCategoryInTheOrderAdded)
{
    SystemInformation info;
    // Builds a reader that holds its own copy of the string, so it stays valid after the argument
    // is gone.
    const auto text = [](std::string value) { return [value] { return value; }; };
    info.Add(InfoEntry::Create("AppsFlyer", text("a")), "Analytics");
    info.Add(InfoEntry::Create("Version", text("1.0.0")), "Application");
    info.Add(InfoEntry::Create("Facebook", text("f")), "Analytics");
    // Added without a category, so it is listed under Default.
    info.Add(InfoEntry::Create("Loose", text("x")));
    info.Add(InfoEntry::Create("AppsFlyer", text("b")), "Analytics");  // replaces, keeps its place
    // A missing reader is accepted and gives an empty value instead of an error.
    info.Add(InfoEntry::Create("Empty", nullptr), "Application");
    // Categories stand in order of first use, and Facebook joins Analytics although an Application
    // entry was added in between.
    EXPECT_EQ(info.Categories(), (Rows{"Analytics", "Application", "Default"}));
    EXPECT_EQ(Lines(info), (Rows{"Analytics|AppsFlyer|b", "Analytics|Facebook|f", "Application|Version|1.0.0",
                                 "Application|Empty|", "Default|Loose|x"}));
    EXPECT_TRUE(info.Remove("Analytics", "Facebook"));
    // Category and title have to match together, and Application never had this title.
    EXPECT_FALSE(info.Remove("Application", "Facebook"));
    // Six calls to Add, less one replacement and one removal, leave four entries.
    EXPECT_EQ(info.Count(), 4u);
}

TEST(SystemInformationTest, PrivateEntriesAreShownButNeverReadIntoTheShareableReport)
{
    SystemInformation info;
    // Calling a private reader and then dropping its value would give the same report; the counter
    // tells that apart from not calling it at all.
    int privateReads = 0;
    info.Add(InfoEntry::Create("Version", [] { return std::string("1.0.0"); }), "Application");
    info.Add(InfoEntry::Create("Data Path", [&] {
                 ++privateReads;
                 return std::string("/home/tester/.local/share/orvik");
             },
                               true),
             "Application");
    info.Add(InfoEntry::Create("Advertising Id", [&] {
                 ++privateReads;
                 return std::string("secret");
             },
                               true),
             "Device");
    EXPECT_EQ(info.Report(), (Rows{"Application / Version: 1.0.0"}));
    EXPECT_EQ(privateReads, 0);
    EXPECT_EQ(Lines(info), (Rows{"Application|Version|1.0.0", "Application|Data Path|/home/tester/.local/share/orvik|private",
                                 "Device|Advertising Id|secret|private"}));
}

TEST(SystemInformationTest, AReaderThatThrowsShowsTheErrorInPlaceOfItsValue)
{
    SystemInformation info;
    // The exception is caught for this entry alone and its text becomes the value, so the entry
    // after it is still read.
    info.Add(InfoEntry::Create("Sdk", []() -> std::string { throw std::runtime_error("not started"); }), "Analytics");
    info.Add(InfoEntry::Create("Next", [] { return std::string("ok"); }), "Analytics");
    EXPECT_EQ(Lines(info), (Rows{"Analytics|Sdk|(error: not started)", "Analytics|Next|ok"}));
}

}  // namespace
}  // namespace Orvik::DebugPanel::Testing
