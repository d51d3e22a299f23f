#pragma once
// Fits an orthographic camera to the screen: sizes its view in world units every frame and,
// when asked to, restricts its viewport to a target aspect ratio with bars on two sides. It
// keeps the world positions of nine anchor points of the view for other code to read.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
}

class camSet : public engine::Behaviour {
  public:
    enum class Constraint { Landscape = 0, Portrait = 1 };

    engine::Color wireColor{1, 1, 1, 1};  // the editor's outline colour; nothing draws it here
    float UnitsSize = 1;
    Constraint constraint = Constraint::Portrait;
    engine::Camera* camera = nullptr;
    float targetaspect = 1.7777778f;
    bool is_set = false;
    bool is_Main = false;
    bool is_UIRoot = false;
    float _width = 0, _height = 0;
    engine::Vec3 _bl, _bc, _br, _ml, _mc, _mr, _tl, _tc, _tr;

    float Width() const { return _width; }
    float Height() const { return _height; }
    engine::Vec3 BottomLeft() const { return _bl; }
    engine::Vec3 BottomCenter() const { return _bc; }
    engine::Vec3 BottomRight() const { return _br; }
    engine::Vec3 MiddleLeft() const { return _ml; }
    engine::Vec3 MiddleCenter() const { return _mc; }
    engine::Vec3 MiddleRight() const { return _mr; }
    engine::Vec3 TopLeft() const { return _tl; }
    engine::Vec3 TopCenter() const { return _tc; }
    engine::Vec3 TopRight() const { return _tr; }

    void configure(engine::Config& c) override;
    void awake() override;
    void update() override;

    void ComputeResolution();
    void Start1();
    float set_target();
};
