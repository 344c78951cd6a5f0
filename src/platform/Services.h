// The engine's process-wide services, reset in one place.
//
// A game session starts from here, and so does every test fixture, so nothing of an earlier
// game (a clock, a routine, a pending scene switch, an installed store, an analytics folder)
// reaches the next one. The game adds its own statics on top (App::ResetAll).
#pragma once

namespace Velmora::Platform {

// Back to the state at launch: Time (clock and time scale), Routines, Tweens, DelayedCalls,
// SceneManager, PublisherSdk, Analytics' data folder (events are dropped until a new one is
// set; an installed sink stays), the installed Prefs store (none), Screen (default size),
// the current World (the default one), Audio (the null backend, no listener) and Haptics
// (no device). Call it outside any frame and hook; the objects of a
// world that is still alive are left alone, but their routines, tweens and delayed calls end.
void ResetServices();

}  // namespace Velmora::Platform
