// A program that ends at once with exit code 3, as a renderer that cannot start would.
int main() {
    return 3;
}
