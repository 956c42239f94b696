#pragma once
// Where the demo's world lands on the screen, for tests that look at its pixels.

// The 2D view spans 2 x zoom world units across the GL viewport (WIDTH x HEIGHT pixels) with the
// origin in its middle, the viewport starting at the window's bottom-left corner. The zoom is 18
// unless the viewport is wider than 4:3. `left` and `top` are the window's place on the X screen.
struct View {
  int left, top, width, height;
  double zoom = 18.0;
  double PixelsPerUnit() const { return width / (2 * zoom); }
  double ScreenX(double x) const { return left + (x + zoom) * PixelsPerUnit(); }
  double ScreenY(double y) const {
    const double half_height = zoom * height / width;
    return top + height - (y + half_height) / (2 * half_height) * height;
  }
  double WorldX(double screen_x) const { return (screen_x - left) / PixelsPerUnit() - zoom; }
};
