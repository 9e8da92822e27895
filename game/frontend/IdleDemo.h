// The main screen's idle demo: left alone for a minute, the main screen plays
// the demo "Classic Demo".
#pragma once

// One check of the idle timer, once a main-screen frame. Still to come: it
// does nothing yet.
void CheckIdleDemo();
