#pragma once

// Teaches the toolkit's accessibility how to present the board's own
// widgets: circle shapes as named pictures, bevelled panels as groups.
// Safe to call any number of times; the widgets call it when created.
void InstallBoardAccessibility();
