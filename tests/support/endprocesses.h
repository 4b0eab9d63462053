#pragma once

#include <QProcess>

#include <initializer_list>

// Ends each process still running, in the order given: asked first, killed
// if it is still running after the grace time. Null processes are passed by.
void EndProcesses(std::initializer_list<QProcess*> processes, int graceMs = 5000);
