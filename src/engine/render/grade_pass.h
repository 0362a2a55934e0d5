// A colour grade laid over what the window holds: the picture is copied out
// of the window and drawn back through one of a few looks. Used only while a
// look other than Plain is asked for, so ordinary frames pay nothing.
#pragma once

namespace eng {

enum class Look { Plain, Warm, Mono, Vignette };
inline constexpr int kLookCount = 4;

class GradePass {
  public:
    GradePass();  // needs a current GL context
    ~GradePass();
    GradePass(const GradePass&) = delete;
    GradePass& operator=(const GradePass&) = delete;

    // Grades the window's back buffer, `pixel_width` by `pixel_height`, in place.
    void apply(Look look, int pixel_width, int pixel_height);

  private:
    unsigned program_ = 0, texture_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
