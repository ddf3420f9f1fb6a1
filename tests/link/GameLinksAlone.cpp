// Linked with every object of the game library and nothing but the runtime: a symbol that only
// a backend defines fails this program's link, so the game stays free of the backends.
int main() {
    return 0;
}
