// A layout table made to hold its captions: where a caption (in the user's language, at the
// form's density) needs more room than the table gives its control, the control grows, what
// stands after it in its container moves on by as much, and containers and the window grow
// around what they hold. A table whose captions fit comes back exactly as it was.
#pragma once
#include <functional>

#include "platform/Forms.h"

// The room a control needs for its caption to show whole, in twips: its place's width and
// height, margins and edges of the control included. A control that shows no caption needs
// nothing (zero).
struct CaptionRoom {
    int width = 0;
    int height = 0;
};

// Measures a row as it is laid out at that moment: the height asked of a label that wraps
// its caption is for the width the row then has.
using MeasureCaption = std::function<CaptionRoom(const ControlSpec&)>;

// Across, in each container: a control grows to its caption's width (a label aligned right
// first into the room on its left, a label with nothing after it in its row first into the
// container's free room); every control that starts right of where another one ended moves
// right by as much as that one now reaches past its place, so gaps and the columns of the
// table are kept; a right-aligned label keeps its gap to what follows it in its row. Down, the
// same with heights (a label that wraps its caption onto more lines) and what lies below. A
// container, and the window's client area, grows by as much as the most that its content
// reaches past its place.
FormSpec FitCaptions(const FormSpec& table, const MeasureCaption& measure);
