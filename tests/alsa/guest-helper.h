/* What the guest's helper programs share: a stop request that ends their
   blocking reads, and the result files they write beside a prefix. Each
   helper is built static from its own file, so this is a header of static
   functions. */

#pragma once

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static volatile sig_atomic_t stopRequested = 0;

static void onStop (int sig)
{
    (void) sig;
    stopRequested = 1;
}

/* Without SA_RESTART, so the signal ends a blocking read. */
static void stopOnSignal (int sig)
{
    struct sigaction sa;
    memset (&sa, 0, sizeof sa);
    sa.sa_handler = onStop;
    sigaction (sig, &sa, NULL);
}

/* PREFIX SUFFIX opened in MODE; a helper that cannot write its results has
   nothing to say, so it ends with 2. */
static FILE* openOut (const char* prefix, const char* suffix, const char* mode)
{
    char path[4096];
    snprintf (path, sizeof path, "%s%s", prefix, suffix);
    FILE* f = fopen (path, mode);

    if (f == NULL)
    {
        perror (path);
        exit (2);
    }

    return f;
}
