#pragma once

#include <QtGlobal>
#include <QtTest>

// Under qemu-user, where the cross step runs the suites for the other
// architectures, a test cannot start another program: QProcess's way of
// starting one is not emulated. scripts/cross/target.sh says so through
// MOFU_NO_CHILD_PROCESSES, and a test function that needs a second program
// skips there, saying why; everywhere else it runs.
#define MOFU_NEEDS_CHILD_PROCESSES()                                                                    \
    do {                                                                                              \
        if (qEnvironmentVariableIsSet("MOFU_NO_CHILD_PROCESSES"))                                     \
            QSKIP("starts another program, which this emulated machine cannot (MOFU_NO_CHILD_PROCESSES)"); \
    } while (false)
