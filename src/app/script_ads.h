#pragma once
// The script driver's `ads` commands: they settle the desktop ad networks' requests, act for
// the player on the ad on screen and hand configuration answers to the ad engine, so that a
// script can play out every walk of the mediation. Their rows are in the command table.

namespace app {

struct ScriptContext;
struct ScriptCommand;

void adsSettle(ScriptContext& c, const ScriptCommand& cmd);  // ads 1|3 FORMAT fill|fail|never [S]
void adsSource(ScriptContext& c, const ScriptCommand& cmd);  // ads source server|script
void adsInit(ScriptContext& c, const ScriptCommand& cmd);    // ads init ok|fail
void adsFinish(ScriptContext& c, const ScriptCommand& cmd);
void adsSkip(ScriptContext& c, const ScriptCommand& cmd);
void adsClose(ScriptContext& c, const ScriptCommand& cmd);
void adsClick(ScriptContext& c, const ScriptCommand& cmd);   // ads click [banner]
void adsConfig(ScriptContext& c, const ScriptCommand& cmd);  // ads config banner|inter|reward TEXT
void adsProbe(ScriptContext& c, const ScriptCommand& cmd);   // ads probe TEXT

}  // namespace app
