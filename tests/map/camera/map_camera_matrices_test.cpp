// The map camera's matrices: the eye, the view and projection in row-vector form, the billboard and sprite
// transforms, and the picking that inverts the same view x projection.
#include <gtest/gtest.h>

#include <cmath>

#include "map/camera/map_camera_matrices.h"
#include "map/geometry/map_geometry.h"

namespace {

class MapLensTest : public ::testing::Test {
protected:
    void SetUp() override {
        MapProjection& projection = CreateMapProjection(7);
        projection.aspect = 16.0f / 9.0f;
        camera_ = &projection.camera;
        SetProjectionScreen(1920, 1080);
    }
    void TearDown() override {
        ReleaseMapProjection();
        SetProjectionScreen(1920, 1080);  // a case may have turned to the effect layer's screen
    }

    void LookAt(float x, float y, float z) {
        camera_->pose.lookAtX = x;
        camera_->pose.lookAtY = y;
        camera_->pose.lookAtZ = z;
    }

    MapCamera* camera_ = nullptr;
};

TEST_F(MapLensTest, TheEyeSitsAboveTheLookAtTowardsPlusXAndPlusZ) {
    // A new camera: yaw 315, pitch 30, distance 50, and the lens of a map view.
    const MapProjection& projection = *GetMapProjection();
    EXPECT_EQ(projection.mapNumber, 7);
    EXPECT_FLOAT_EQ(projection.fieldOfView, 0.09817477f);
    EXPECT_FLOAT_EQ(projection.nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(projection.farPlane, 10000.0f);
    EXPECT_FLOAT_EQ(camera_->pose.yawDegrees, 315.0f);
    EXPECT_FLOAT_EQ(camera_->pose.pitchDegrees, 30.0f);
    EXPECT_FLOAT_EQ(camera_->pose.distance, 50.0f);

    LookAt(2, 0, 3);
    float eye[3];
    GetMapCameraEye(camera_->pose, eye);
    // 50 x (cos 30 sin 45, sin 30, cos 30 cos 45) = (30.619, 25, 30.619).
    EXPECT_NEAR(eye[0], 32.619f, 1e-3);
    EXPECT_NEAR(eye[1], 25.0f, 1e-3);
    EXPECT_NEAR(eye[2], 33.619f, 1e-3);
}

TEST_F(MapLensTest, PointsLandWhereTheLensPutsThem) {
    LookAt(0, 0, 0);
    // The look-at point is the screen centre.
    ScreenPoint centre = WorldToScreen(0, 0, 0);
    EXPECT_NEAR(centre.x, 960.0f, 1e-3);
    EXPECT_NEAR(centre.y, 540.0f, 1e-3);

    // (1, 0, -1) lies along the camera's right axis, 50 units away: x = 960 (1 + sqrt 2 x cot(pi / 64) / (16 / 9)
    // / 50) = 1270.90 on the centre row.
    const ScreenPoint right = WorldToScreen(1, 0, -1);
    EXPECT_NEAR(right.x, 1270.90f, 0.01);
    EXPECT_NEAR(right.y, 540.0f, 1e-3);
    // One unit up: 540 (1 - cos 30 x cot(pi / 64) / 49.5) = 347.69, straight above the centre.
    const ScreenPoint up = WorldToScreen(0, 1, 0);
    EXPECT_NEAR(up.x, 960.0f, 1e-3);
    EXPECT_NEAR(up.y, 347.69f, 0.01);
    // A ground point nearer the eye is lower on the screen and nearer in depth.
    const ScreenPoint nearer = WorldToScreen(1, 0, 1);
    EXPECT_NEAR(nearer.x, 960.0f, 1e-3);
    EXPECT_GT(nearer.y, 540.0f);
    EXPECT_LT(nearer.depth, centre.depth);

    // Turned a quarter to yaw 225, the same right-hand point is now in front of the look-at, towards the eye.
    camera_->SetYawDegrees(225.0f);
    centre = WorldToScreen(0, 0, 0);
    EXPECT_NEAR(centre.x, 960.0f, 1e-3);
    const ScreenPoint turned = WorldToScreen(1, 0, -1);
    EXPECT_NEAR(turned.x, 960.0f, 1e-3);
    EXPECT_GT(turned.y, 540.0f);
}

TEST_F(MapLensTest, DepthFollowsTheGivenTermsSoTheNearestDrawnDepthIsAboutTwoTenths) {
    // Looking at the eye's own neighbourhood: a point on the line of sight d units in front of the eye.
    LookAt(0, 0, 0);
    float eye[3];
    GetMapCameraEye(camera_->pose, eye);
    const auto inFront = [&eye](float d) {
        const float t = d / 50.0f;
        return WorldToScreen(eye[0] * (1 - t), eye[1] * (1 - t), eye[2] * (1 - t)).depth;
    };
    EXPECT_NEAR(inFront(0.1f), -1.0f, 1e-3);  // the near plane
    EXPECT_NEAR(inFront(0.2f), 0.0f, 1e-3);   // where the device's 0..1 depth starts
    EXPECT_GT(inFront(50.0f), 0.99f);
    EXPECT_LT(inFront(50.0f), 1.0f);
}

TEST_F(MapLensTest, BillboardsFaceTheCameraAtEveryYaw) {
    LookAt(1, 0, 1);
    for (const float yaw : {315.0f, 225.0f, 135.0f, 45.0f, 10.0f, -80.0f}) {
        camera_->SetYawDegrees(yaw);
        SetBillboardTransform(1, 0, 1, 0.5f, 0.0f, false);
        // The local x axis runs along the screen's rows, the local y axis straight up.
        const BillboardPoint side = ProjectBillboardPoint(1, 0, 0);
        EXPECT_GT(side.x, 960.0f) << yaw;
        EXPECT_NEAR(side.y, 540.0f, 1e-3) << yaw;
        const BillboardPoint top = ProjectBillboardPoint(0, 1, 0);
        EXPECT_NEAR(top.x, 960.0f, 1e-3) << yaw;
        EXPECT_LT(top.y, 540.0f) << yaw;
        // Pushed towards the camera: straight below the centre on the screen, nearer in depth.
        SetBillboardTransform(1, 0, 1, 0.5f, 1.0f, false);
        const BillboardPoint pushed = ProjectBillboardPoint(0, 0, 0);
        EXPECT_NEAR(pushed.x, 960.0f, 1e-3) << yaw;
        EXPECT_GT(pushed.y, 540.0f) << yaw;
    }
    // Without the turn the local x axis is the world's: at yaw 315 it leans towards the eye, below the centre row.
    camera_->SetYawDegrees(315.0f);
    SetBillboardTransform(1, 0, 1, 0.5f, 0.0f, true);
    EXPECT_GT(ProjectBillboardPoint(1, 0, 0).y, 540.0f);
    // The projection screen of the effect layer.
    SetProjectionScreen(960, 544);
    SetBillboardTransform(1, 0, 1, 0.5f, 0.0f, false);
    const BillboardPoint small = ProjectBillboardPoint(0, 0, 0);
    EXPECT_NEAR(small.x, 480.0f, 1e-3);
    EXPECT_NEAR(small.y, 272.0f, 1e-3);
}

TEST_F(MapLensTest, SpritePassesPlaceTheSameTransformAndFollowTheYaw) {
    LookAt(2, 0, 2);
    float expected[16];
    const auto matches = [&expected] {
        const float* m = GetBillboardMatrix();
        for (int i = 0; i < 16; ++i) {
            if (std::fabs(m[i] - expected[i]) > 1e-5f) return false;
        }
        return true;
    };
    for (const float yaw : {315.0f, 200.0f}) {
        camera_->SetYawDegrees(yaw);
        SetBillboardTransform(3, 0.5f, 2, 0.75f, 0.2f, false);
        for (int i = 0; i < 16; ++i) expected[i] = GetBillboardMatrix()[i];
        SetSpritePassScale(1, 0.75f);
        SetSpriteMatrix(1, 3, 0.5f, 2, 0.2f);
        EXPECT_TRUE(matches()) << yaw;
    }
    // A camera turning within one frame: the pass keeps its scale but turns with the camera.
    camera_->SetYawDegrees(100.0f);
    SetSpritePassScale(1, 0.75f);
    SetSpriteMatrix(1, 3, 0.5f, 2, 0.2f);
    SetBillboardTransform(3, 0.5f, 2, 0.75f, 0.2f, false);
    for (int i = 0; i < 16; ++i) expected[i] = GetBillboardMatrix()[i];
    SetSpriteMatrix(1, 3, 0.5f, 2, 0.2f);
    EXPECT_TRUE(matches());
}

TEST_F(MapLensTest, SpriteQuadrantsFollowTheYaw) {
    const struct {
        float yaw;
        int32_t quadrant;
    } cases[] = {{0, 1}, {90, 1}, {90.5f, 2}, {180, 2}, {225, 3}, {270, 3}, {315, 0}, {400, 1}, {-45, 0}};
    for (const auto& c : cases) {
        camera_->SetYawDegrees(c.yaw);
        EXPECT_EQ(GetSpriteQuadrant(), c.quadrant) << c.yaw;
    }
    camera_->SetYawDegrees(-45.0f);
    EXPECT_FLOAT_EQ(GetNormalizedYaw(), 315.0f);
}

TEST_F(MapLensTest, PickingAndProjectionRoundTripAtSeveralYawsAndZooms) {
    LookAt(4, 0, 3);
    for (const float yaw : {315.0f, 225.0f, 135.0f, 45.0f, 300.0f}) {
        for (const float distance : {25.0f, 50.0f, 125.0f}) {
            camera_->SetYawDegrees(yaw);
            camera_->pose.distance = distance;
            for (const PixelPoint s : {PixelPoint{960, 540}, PixelPoint{100, 80}, PixelPoint{1800, 1000},
                                       PixelPoint{1500, 200}}) {
                const MapVector g = ScreenToGround(s.x, s.y);
                const ScreenPoint back = WorldToScreen(g.x, 0, g.z);
                EXPECT_NEAR(back.x, s.x, 0.01) << yaw << " " << distance;
                EXPECT_NEAR(back.y, s.y, 0.01) << yaw << " " << distance;
                // On a raised plane (height byte 6: 1.5 units).
                const MapVector r = ScreenToPlane(s.x, s.y, 6);
                const ScreenPoint raised = WorldToScreen(r.x, 1.5f, r.z);
                EXPECT_NEAR(raised.x, s.x, 0.01) << yaw << " " << distance;
                EXPECT_NEAR(raised.y, s.y, 0.01) << yaw << " " << distance;
            }
            // A point off the ground comes back from its screen position and depth (a depth near 1 holds the
            // distance to a few thousandths of a unit at 125 units).
            const ScreenPoint s = WorldToScreen(3.5f, 0.75f, 2.0f);
            const MapVector p = UnprojectScreenPoint(s.x, s.y, s.depth);
            EXPECT_NEAR(p.x, 3.5f, 0.01) << yaw << " " << distance;
            EXPECT_NEAR(p.y, 0.75f, 0.01) << yaw << " " << distance;
            EXPECT_NEAR(p.z, 2.0f, 0.01) << yaw << " " << distance;
        }
    }
}

TEST_F(MapLensTest, AMovedCameraIsSeenWithoutWaitingForTheNextFrame) {
    LookAt(0, 0, 0);
    ClearFrameMatrixCache();
    const ScreenPoint before = WorldToScreen(1, 0, -1);
    LookAt(1, 0, -1);
    const ScreenPoint after = WorldToScreen(1, 0, -1);
    EXPECT_NEAR(before.x, 1270.90f, 0.01);
    EXPECT_NEAR(after.x, 960.0f, 1e-3);
}

TEST(MapLensAbsentTest, WithoutAMapViewTheQueriesGiveDefaults) {
    ReleaseMapProjection();
    EXPECT_EQ(GetMapProjection(), nullptr);
    ResetMapCameraProjection();  // nothing to reset
    float x = 1, y = 1, z = 1;
    GetMapCameraLookAt(x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, 0.0f);
    const MapMatrix identity;
    float m[16];
    GetMapViewProjection(m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], identity.m[i]);
    EXPECT_EQ(GetSpriteQuadrant(), 1);
}

}  // namespace
