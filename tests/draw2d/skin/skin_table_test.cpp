// The table form of a skin window: a layout and its rows make the same records, in the same order, as the part
// written out statement by statement; its mistakes are named with their line.
#include "contentkit/skin_source.h"

#include <gtest/gtest.h>

#include <string>

namespace draw2dtest {
namespace {

constexpr const char* kShared = R"(frame WIN 0 0 0 0
  at centre
    quad -1 -1 1 1 fill=102030FF
end
group ICON
  quad 0 0 0.1 0.1 fill=FF0000FF
end
program GAUGE id=12
end
named BUTTON
  quad 0 0 0.2 0.1 fill=00FF00FF
end
)";

// EXPECT_TRUE lets the run go on after a parse error, as the fatal ASSERT form cannot be used in a
// function that returns a value. The error text is printed and the caller gets the builder as the
// parser left it.
contentkit::SkinBuilder Parse(const std::string& text) {
    contentkit::SkinBuilder builder;
    std::string error;
    EXPECT_TRUE(contentkit::ParseSkinSource(text, "s.txt", builder, error)) << error;
    return builder;
}

// A position such as -0.4,-0.2:3 stands for a sub line with callback=3; without the colon part the
// sub line has no callback. The second colour in the first texts row makes a second text record,
// T_ROW_SELECTED, which no sub line places.
TEST(SkinTableTest, ATableWindowIsTheSameAsItsLongForm) {
    const std::string table = std::string(kShared) + R"(
layout KZFK_Table frame=WIN box=-0.5,-0.4,0.5,0.4 fill=000000C0 outline=FFFFFFFF width=2
  texts -0.4,-0.3 -0.4,-0.2:3 -0.4,-0.1:4 font=1 align=0 color=FFFFFFFF,FFFF00FF
  numbers 0.3,-0.3 0.3,-0.2 font=2 digits=4 right
  texts 0,0.3 font=0 align=1 "見出し" "Caption"
  images ICON -0.45,0.3:7
  programs GAUGE 0.1,0.1:1 0.1,0.2:2
  parts BUTTON 0.2,0.3:9
end
)";
    // The same window written out: the records before the part, then the panel and the sub-parts in order.
    const std::string longForm = std::string(kShared) + R"(
text T_ROW 0 0 font=1 align=0 color=FFFFFFFF
text T_ROW_SELECTED 0 0 font=1 align=0 color=FFFF00FF
number N_ROW 0 0 font=2 digits=4 right
text T_CAPTION 0 0 font=0 align=1 "見出し" "Caption"
named KZFK_Table frame=WIN
  quad -0.5 -0.4 0.5 0.4 fill=000000C0 outline=FFFFFFFF width=2
  sub -0.4 -0.3 text T_ROW
  sub -0.4 -0.2 text T_ROW callback=3
  sub -0.4 -0.1 text T_ROW callback=4
  sub 0.3 -0.3 number N_ROW
  sub 0.3 -0.2 number N_ROW
  sub 0 0.3 text T_CAPTION
  sub -0.45 0.3 group ICON callback=7
  sub 0.1 0.1 program GAUGE callback=1
  sub 0.1 0.2 program GAUGE callback=2
  sub 0.2 0.3 named BUTTON callback=9
end
)";
    const contentkit::SkinBuilder a = Parse(table);
    const contentkit::SkinBuilder b = Parse(longForm);
    EXPECT_EQ(a.Count(14), 3u);  // two states of the row record, one caption
    // Both positions of the numbers row share one number record.
    EXPECT_EQ(a.Count(15), 1u);
    // One sub-part for each position: 3 texts, 2 numbers, 1 caption, 1 image, 2 programs and 1
    // part.
    EXPECT_EQ(a.Count(16), 10u);
    EXPECT_EQ(a.BuildLayout(), b.BuildLayout());
    EXPECT_EQ(a.BuildStyle(), b.BuildStyle());
}

TEST(SkinTableTest, RowsServeInAnyPartAndOverRecordsDefinedAbove) {
    // Both sources contain these records, so the layouts can differ only in how the rows are
    // written.
    const std::string records = "text T 0 0 font=1\nnumber N 0 0 digits=2\n";
    const contentkit::SkinBuilder a =
        Parse(std::string(kShared) + records + "layout L\n  images ICON 0,0 0.5,0\nend\n"
              "group G\n  parts BUTTON 0,0:2\n  texts T 0,0:1 0,0.1\n  numbers N 0.2,0\nend\n");
    const contentkit::SkinBuilder b =
        Parse(std::string(kShared) + records + "named L\n  sub 0 0 group ICON\n  sub 0.5 0 group ICON\nend\n"
              "group G\n  sub 0 0 named BUTTON callback=2\n  sub 0 0 text T callback=1\n  sub 0 0.1 text T\n"
              "  sub 0.2 0 number N\nend\n");
    EXPECT_EQ(a.Count(14), 1u) << "a row over a named record adds none";
    EXPECT_EQ(a.BuildLayout(), b.BuildLayout());
}

TEST(SkinTableTest, MistakesInATableAreNamedWithTheirLine) {
    // The line in error counts from the start of text alone; the loop moves it past the shared
    // parts.
    struct Bad {
        const char* text;
        const char* error;
    };
    // A bare word after texts is read as the name of a record, and then only positions may follow
    // it, so font=1 after T is refused. An unclosed layout is reported at the last line of the
    // source, with the name of the part.
    for (const Bad& bad : {
             Bad{"layout L\n  texts font=1\nend", "s.txt:2: texts needs one or more x,y positions"},
             Bad{"layout L\n  images NONE 0,0\nend", "s.txt:2: group \"NONE\" is not defined above"},
             Bad{"layout L\n  programs NONE 0,0\nend", "s.txt:2: program \"NONE\" is not defined above"},
             Bad{"layout L\n  parts\nend", "s.txt:2: parts needs a part name"},
             Bad{"layout L\n  images ICON 0,0 0;1\nend", "s.txt:2: \"0;1\" is not an x,y position"},
             Bad{"layout L\n  images ICON 0,0:256\nend", "s.txt:2: callback numbers run from 0 to 255"},
             Bad{"layout L\n  texts 0,0 color=FFFFFFFF,FFF\nend", "s.txt:2: \"FFF\" is not an RRGGBBAA colour"},
             Bad{"layout L box=0,0,1 fill=FFFFFFFF\nend", "s.txt:1: box is x0,y0,x1,y1"},
             Bad{"layout L box=0,0,1,x\nend", "s.txt:1: \"x\" is not a number"},
             Bad{"layout L\n  texts NONE 0,0\nend", "s.txt:2: text \"NONE\" is not defined above"},
             Bad{"text T 0 0\nlayout L\n  texts T 0,0 font=1\nend", "s.txt:3: \"font=1\" is not an x,y position"},
             Bad{"layout L\n  areas\nend", "s.txt:2: areas needs one or more x0,y0,x1,y1 rectangles"},
             Bad{"layout L\n  areas 0,0,1,1 0,0,1\nend", "s.txt:2: \"0,0,1\" is not an x0,y0,x1,y1 rectangle"},
             Bad{"layout L\n  texts 0,0", "s.txt:2: \"L\" is not closed with \"end\""},
         }) {
        // A new builder for each case keeps records of a failed parse out of the next one.
        contentkit::SkinBuilder builder;
        std::string error;
        EXPECT_FALSE(contentkit::ParseSkinSource(std::string(kShared) + bad.text, "s.txt", builder, error))
            << bad.text;
        // The shared parts take 12 lines; the table's lines follow them.
        std::string expected = bad.error;
        // "s.txt:" is 6 characters long, so the search starts at the line number and finds the
        // colon behind it. For "s.txt:2: parts needs a part name" the number is 2, the expected
        // line is 2 + 12 = 14, and the rest is kept from that colon on.
        const std::size_t colon = expected.find(':', 6);
        const int line = std::stoi(expected.substr(6, colon - 6)) + 12;
        expected = "s.txt:" + std::to_string(line) + expected.substr(colon);
        EXPECT_EQ(error, expected) << bad.text;
    }
}

}  // namespace
}  // namespace draw2dtest
