// A table grown to its captions: what grows, what moves on, and what stays where it was.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CaptionFit.h"

namespace {

using K = ControlKind;

// Each control needs the room given for it; a label given a text length wraps it at its
// width into lines 50 twips high.
struct Needs {
    std::map<std::string, CaptionRoom> room = {};
    std::map<std::string, int> wrapped = {};  // characters of 10 twips each

    CaptionRoom operator()(const ControlSpec& c) const {
        if (auto w = wrapped.find(c.name); w != wrapped.end()) {
            const int perLine = std::max(1, c.width / 10);
            return {c.width, (w->second + perLine - 1) / perLine * 50};
        }
        auto r = room.find(c.name);
        return r == room.end() ? CaptionRoom{} : r->second;
    }
};

std::string Places(const FormSpec& form) {
    std::ostringstream out;
    out << "form " << form.clientWidth << "x" << form.clientHeight << "\n";
    for (const ControlSpec& c : form.controls)
        out << c.name << " " << c.left << "," << c.top << " " << c.width << "x" << c.height << "\n";
    return out.str();
}

// The table after fitting, with only the places that changed written out.
std::string Changes(const FormSpec& table, const FormSpec& fitted) {
    std::ostringstream out;
    if (table.clientWidth != fitted.clientWidth || table.clientHeight != fitted.clientHeight)
        out << "form " << fitted.clientWidth << "x" << fitted.clientHeight << "; ";
    for (std::size_t i = 0; i < table.controls.size(); ++i) {
        const ControlSpec &a = table.controls[i], &b = fitted.controls[i];
        if (a.left != b.left || a.top != b.top || a.width != b.width || a.height != b.height)
            out << b.name << " " << b.left << "," << b.top << " " << b.width << "x" << b.height
                << "; ";
    }
    return out.str();
}

ControlSpec Button(const char* name, int left, int top = 100, const char* container = "") {
    return {.name = name, .kind = K::CommandButton, .container = container, .caption = "x",
            .left = left, .top = top, .width = 100, .height = 50};
}

// Three buttons in a row in a frame, a text box and a label beside it below, a line under
// everything; the window 50 wider than what it holds.
FormSpec Table() {
    return {
        .className = "Fit",
        .clientWidth = 1000,
        .clientHeight = 800,
        .controls = {
            {.name = "frame", .kind = K::Frame, .caption = "Frame", .left = 50, .top = 50,
             .width = 500, .height = 200},
            Button("a", 50, 100, "frame"),
            Button("b", 200, 100, "frame"),
            Button("c", 350, 100, "frame"),
            Button("beside", 600, 100),
            Button("edge", 850, 100),
            {.name = "name", .kind = K::Label, .caption = "Name:", .left = 50, .top = 300,
             .width = 100, .height = 50, .flags = Ctl::AlignRight},
            {.name = "text", .kind = K::TextBox, .left = 200, .top = 300, .width = 300,
             .height = 50},
            {.name = "kind", .kind = K::Label, .caption = "Kind:", .left = 100, .top = 400,
             .width = 50, .height = 50, .flags = Ctl::AlignRight},
            {.name = "kindText", .kind = K::TextBox, .left = 200, .top = 400, .width = 300,
             .height = 50},
            {.name = "note", .kind = K::Label, .caption = "Note", .left = 50, .top = 500,
             .width = 200, .height = 100},
            Button("below", 50, 650),
            {.name = "rule", .kind = K::Line, .left = 50, .top = 780, .width = 900, .height = 780},
            {.name = "menu", .kind = K::Menu, .caption = "&Menu"},
        },
    };
}

TEST(CaptionFit, ControlsGrowToTheirCaptionsAndWhatFollowsMovesOn) {
    const struct {
        const char* what;
        Needs needs;
        const char* changes;
    } cases[] = {
        {"captions that fit, and a control without one: nothing moves",
         {.room = {{"a", {100, 50}}, {"frame", {300, 100}}, {"name", {90, 40}}, {"menu", {900, 0}}},
          .wrapped = {{"note", 30}}},
         ""},
        {"a longer caption in a row: the ones after it move on, the frame, what stands beside "
         "it and the window grow; the gaps stay",
         {.room = {{"a", {140, 50}}}},
         "form 1040x800; frame 50,50 540x200; a 50,100 140x50; b 240,100 100x50; c 390,100 100x50; "
         "beside 640,100 100x50; edge 890,100 100x50; "},
        {"two in a row: each moves on by the growth of all before it",
         {.room = {{"a", {130, 50}}, {"b", {120, 50}}}},
         "form 1050x800; frame 50,50 550x200; a 50,100 130x50; b 230,100 120x50; c 400,100 100x50; "
         "beside 650,100 100x50; edge 900,100 100x50; "},
        {"the last button of the window: the window grows and keeps its margin",
         {.room = {{"edge", {175, 50}}}},
         "form 1075x800; edge 850,100 175x50; "},
        {"a frame's caption wider than the frame: only the frame and what follows it",
         {.room = {{"frame", {560, 100}}}},
         "form 1060x800; frame 50,50 560x200; beside 660,100 100x50; edge 910,100 100x50; "},
        {"taller in a column: what lies below moves down, the window grows",
         {.room = {{"a", {100, 90}}}},
         "form 1000x840; frame 50,50 500x240; a 50,100 100x90; name 50,340 100x50; "
         "text 200,340 300x50; kind 100,440 50x50; kindText 200,440 300x50; note 50,540 200x100; "
         "below 50,690 100x50; rule 50,820 900x820; "},
        {"a wrapped label that needs another line pushes what is below it",
         {.wrapped = {{"note", 50}}},
         "form 1000x850; note 50,500 200x150; below 50,700 100x50; rule 50,830 900x830; "},
        {"a right-aligned label first takes the room on its left",
         {.room = {{"kind", {100, 50}}}},
         "kind 50,400 100x50; "},
        {"a right-aligned label without the room: the text boxes' column moves on together, "
         "the other label keeps its gap to its box",
         {.room = {{"name", {170, 50}}}},
         "form 1020x800; name 0,300 170x50; text 220,300 300x50; kind 100,400 70x50; "
         "kindText 220,400 300x50; "},
        {"a label with nothing after it grows into the free room beside it",
         {.room = {{"note", {450, 50}}}},
         "note 50,500 450x100; "},
        {"a label past the free room beside it: the window grows",
         {.room = {{"note", {1000, 50}}}},
         "form 1100x800; note 50,500 1000x100; "},
    };
    for (const auto& c : cases) {
        const FormSpec table = Table();
        const FormSpec fitted = FitCaptions(table, c.needs);
        EXPECT_EQ(Changes(table, fitted), c.changes) << c.what << "\n" << Places(fitted);
    }
}

// A container inside a container: the inner one grows, then the outer one around it.
TEST(CaptionFit, NestedContainersGrowFromTheInsideOut) {
    const FormSpec table{
        .clientWidth = 700,
        .clientHeight = 300,
        .controls = {
            {.name = "outer", .kind = K::Frame, .left = 50, .top = 50, .width = 600, .height = 200},
            {.name = "inner", .kind = K::Frame, .container = "outer", .left = 50, .top = 50,
             .width = 300, .height = 100},
            Button("deep", 150, 25, "inner"),
            Button("after", 400, 50, "outer"),
        },
    };
    const FormSpec fitted = FitCaptions(table, Needs{.room = {{"deep", {160, 50}}}});
    EXPECT_EQ(Changes(table, fitted),
              "form 760x300; outer 50,50 660x200; inner 50,50 360x100; deep 150,25 160x50; "
              "after 460,50 100x50; ");
}

}  // namespace
