/* The far end of a loopback test: a cable from an interface's MIDI-Out back
   to its MIDI-In. It writes every byte it reads on a raw MIDI device back to
   the same device, so what a sequencer client sends to an snd-virmidi port
   comes back from that port. Built static, as the other helpers, for the bare
   initramfs.

   In "drop256" mode it loses every 256th byte of the stream, as a cheap
   interface that overruns does: the sender must see its longer messages come
   back damaged, not merely short of time.

   usage: midi-echo DEVICE faithful|drop256 SECONDS PREFIX
   PREFIX.ready appears once the device is open; PREFIX.in keeps every byte
   read, and PREFIX.log, at the end, how many bytes were read, written and
   dropped. Runs until SIGTERM or SIGINT, or for SECONDS at most. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "guest-helper.h"

/* A raw MIDI write may take part of the bytes; the rest follow. */
static int writeAll (int fd, const unsigned char* data, size_t count)
{
    while (count > 0)
    {
        ssize_t n = write (fd, data, count);

        if (n < 0 && errno == EINTR && ! stopRequested)
            continue;

        if (n <= 0)
            return -1;

        data += n;
        count -= (size_t) n;
    }

    return 0;
}

int main (int argc, char** argv)
{
    if (argc != 5 || (strcmp (argv[2], "faithful") != 0 && strcmp (argv[2], "drop256") != 0))
    {
        fprintf (stderr, "usage: %s DEVICE faithful|drop256 SECONDS PREFIX\n", argv[0]);
        return 2;
    }

    const int dropping = strcmp (argv[2], "drop256") == 0;
    const unsigned seconds = (unsigned) strtoul (argv[3], NULL, 10);

    /* No SA_RESTART: a stop request, or the time running out, must end the
       blocking read. */
    stopOnSignal (SIGTERM);
    stopOnSignal (SIGINT);
    stopOnSignal (SIGALRM);

    int fd = open (argv[1], O_RDWR);

    if (fd < 0)
    {
        perror (argv[1]);
        return 2;
    }

    FILE* received = openOut (argv[4], ".in", "wb");
    fclose (openOut (argv[4], ".ready", "w"));
    alarm (seconds);

    unsigned long bytesRead = 0, bytesWritten = 0, bytesDropped = 0;
    int failed = 0;
    unsigned char in[1024], out[1024];

    while (! stopRequested)
    {
        ssize_t n = read (fd, in, sizeof in);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
        {
            perror ("read");
            failed = 1;
            break;
        }

        fwrite (in, 1, (size_t) n, received);
        size_t kept = 0;

        for (ssize_t i = 0; i < n; ++i)
        {
            ++bytesRead;

            if (dropping && bytesRead % 256 == 0)
                ++bytesDropped;
            else
                out[kept++] = in[i];
        }

        if (writeAll (fd, out, kept) != 0)
        {
            perror ("write");
            failed = 1;
            break;
        }

        bytesWritten += kept;
        fflush (received);
    }

    fclose (received);
    FILE* log = openOut (argv[4], ".log", "w");
    fprintf (log, "read %lu bytes, wrote %lu, dropped %lu%s\n", bytesRead, bytesWritten, bytesDropped,
             failed ? ", then the device failed" : "");
    fclose (log);
    close (fd);
    return failed ? 1 : 0;
}
