// The key-latency benchmark's baseline: an ncurses program that puts one status line at
// its foot (the words the harness waits for), then shows each key it reads in the next
// cell of its top line (so each one changes the screen), until q.
#include <curses.h>

int main() {
    if (!initscr()) return 1;
    cbreak();
    noecho();
    mvaddstr(LINES - 1, 1, "Esc: close");
    refresh();
    int nCol = 0;
    for (int ch = getch(); ch != ERR && ch != 'q'; ch = getch()) {
        mvaddch(0, nCol, static_cast<chtype>(ch));
        nCol = (nCol + 1) % COLS;
        refresh();
    }
    endwin();
    return 0;
}
