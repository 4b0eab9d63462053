#pragma once

// Teaches the toolkit's accessibility how to present the generic widgets:
// circle shapes as named pictures, bevelled panels as groups. The program
// calls it once before it builds a window; calling it again does nothing.
void InstallWidgetAccessibility();
