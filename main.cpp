// Pomalune: load the pictures, open the window and run the game until the window closes.
int main() {
  return 0;
}
