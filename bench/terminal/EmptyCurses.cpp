// The start-up benchmark's baseline: an ncurses program that opens the terminal, puts
// one status line at its foot (the same words the keypad's status line ends with, which
// the harness waits for) and waits for a key.
#include <curses.h>

int main() {
    if (!initscr()) return 1;
    cbreak();
    noecho();
    mvaddstr(LINES - 1, 1, "Esc: close");
    refresh();
    getch();
    endwin();
    return 0;
}
