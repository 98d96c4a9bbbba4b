// Stub entry point; replaced by the app shell.
int main() { return 0; }
