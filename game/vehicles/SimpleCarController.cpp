/*
 * Reads one throttle and one steering value per physics step and hands them to the axles flagged
 * for each. Start only reports incomplete content; the step itself copes with a missing bike or
 * wheel.
 */
#include "game/vehicles/SimpleCarController.h"

#include "engine/input/Input.h"
#include "engine/reflect/ContentReport.h"
#include "game/flow/FieldReport.h"
#include "game/vehicles/Bike.h"

namespace Game {
namespace {

// Taking the setter as a member pointer lets torque and steering share the same null checks and
// left-then-right order.
void SetWheels(const AxleInfo& axle, void (Engine::WheelCollider::*set)(float), float value)
{
    if (Engine::WheelCollider* left = axle.leftWheel.Get()) (left->*set)(value);
    if (Engine::WheelCollider* right = axle.rightWheel.Get()) (right->*set)(value);
}

}  // namespace

void SimpleCarController::Reflect(Engine::TypeBuilder<SimpleCarController>& t)
{
    t.Field("m_bike", &SimpleCarController::m_bike)
        .Field("axleInfos", &SimpleCarController::axleInfos)
        .Field("maxMotorTorque", &SimpleCarController::maxMotorTorque)
        .Field("maxSteeringAngle", &SimpleCarController::maxSteeringAngle);
}

void SimpleCarController::Start()
{
    if (!m_bike) ReportField(*this, "m_bike", "is not set; the wheels get no torque");
    for (std::size_t i = 0; i < axleInfos.size(); ++i)
        if (!axleInfos[i].leftWheel || !axleInfos[i].rightWheel)
            ReportField(*this, "axleInfos", "entry {} lacks a wheel; the other one still works", i);
}

void SimpleCarController::FixedUpdate()
{
    const Bike* bike = m_bike.Get();
    // Without a bike the torque is still written, as 0, so motor wheels don't keep an earlier
    // value.
    const float torque = maxMotorTorque * (bike ? bike->Speed() : 0.0f);
    // For example, a maximum of 30 degrees with the axis at -0.5 steers to -15.
    const float steering = maxSteeringAngle * Engine::Input::GetAxis("Horizontal");
    for (const AxleInfo& axle : axleInfos) {
        if (axle.motor) SetWheels(axle, &Engine::WheelCollider::SetMotorTorque, torque);
        if (axle.steering) SetWheels(axle, &Engine::WheelCollider::SetSteerAngle, steering);
    }
}

}  // namespace Game
