// Gives the shared precompiled header of the test programs a target of the same kind (a
// program) to be built in. It runs no test.
int main() { return 0; }
