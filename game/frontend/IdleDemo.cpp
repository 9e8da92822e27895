// The main screen's idle demo.
#include "game/frontend/IdleDemo.h"

void CheckIdleDemo() {}
