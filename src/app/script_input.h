#pragma once
// Script commands that press real keys and gamepad buttons: SDL events made up by the driver go
// through the desktop's own input mapper (key table, bindings, gamepad table), so a script
// plays the game as a keyboard or gamepad player does.
//     keys Down Down Return          each key down for a frame, then up for a frame
//     keys Shift+Tab Keypad_Enter    a chord; an underscore stands for a space in a key name
//     keys B Shift+O                 into a text field being typed into, the text they type too
//     pad a dpdown start righttrigger leftx-   gamepad buttons, a trigger, a stick direction

namespace app {

struct ScriptContext;
struct ScriptCommand;

void keysCommand(ScriptContext& c, const ScriptCommand& a);
void padCommand(ScriptContext& c, const ScriptCommand& a);

}  // namespace app
