#pragma once

#include <QIcon>
#include <QString>

// What the application as a whole shows: its title and its icon.

// The application's title, formed from the executable's file name: the folder
// dropped, cut before the first point, the first character kept as it is and
// every later one in lower case ("/opt/MEUJOGO.EXE" gives "Meujogo").
QString TitleFromExecutableName(const QString& executablePath);

// The title of this program, held as the application's name; the win message
// shows it as its caption.
QString ApplicationTitle();

// The program icon: the 32 x 32 picture and the larger renderings of it that
// come with the program.
QIcon ApplicationIcon();
