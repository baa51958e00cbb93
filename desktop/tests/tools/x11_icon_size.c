/* Prints the size of a window's _NET_WM_ICON ("256x256"), or "none".
 * usage: x11-icon-size WINDOW-ID (DISPLAY from the environment) */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    Window w = (Window)strtoul(argv[1], NULL, 0);
    Atom icon = XInternAtom(d, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, w, icon, 0, 0x7fffffff, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) != Success || format != 32 || n < 2) {
        printf("none\n");
        return 0;
    }
    const long* v = (const long*)data;
    printf("%ldx%ld %lu\n", v[0], v[1], n);
    XFree(data);
    XCloseDisplay(d);
    return 0;
}
