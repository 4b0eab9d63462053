#include "endprocesses.h"

void EndProcesses(std::initializer_list<QProcess*> processes, int graceMs)
{
    for (QProcess* process : processes) {
        if (!process || process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(graceMs)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
}
