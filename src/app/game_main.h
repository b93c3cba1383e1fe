// The program's main function: start-up, the frame loop and shut-down. Returns the process exit code.
#pragma once

int GameMain();
