#pragma once

class QWidget;

// Drops the widget's accessible object, so that the next one a screen
// reader asks for is new, under a new path, and read afresh. Nothing if the
// widget has none yet.
//
// Qt's cache of accessible objects watches every widget it makes one for
// (a connection to the widget's `destroyed`), and does not stop watching
// when an object is dropped while its widget lives on (Qt 6.4 to 6.11):
// each renewal would leave the widget one more connection, about 120 bytes
// for as long as the widget lives. This ends that watch along with the
// object; the next object made for the widget starts one watch again.
void RenewAccessibleObject(QWidget& widget);
