#!/bin/sh
# Runs a program (the arguments) with openbox managing the X display of DISPLAY, so that a real window manager
# places, decorates and sizes the program's windows; ends the window manager with the program and passes its
# exit status on.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$rc"
