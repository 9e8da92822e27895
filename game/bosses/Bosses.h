// The bosses.
#pragma once

// Disposes the villain's sounds when they are loaded.
void DisposeMorvask();
