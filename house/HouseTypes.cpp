/*
 * Enters the house classes into the engine's type registry under one module name. The records come
 * first (corners, segments, surfaces, floors, roofs and the rest), then the dictionary types, then
 * the model and the builder's components. Each entry pairs a text name with a C++ type or member
 * pointer, so both must be kept in step by hand. Where base and derived class are both registered
 * here, the base comes first and the derived entry lists only its own fields.
 */
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "house/Arch.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/EdgeLoop.h"
#include "house/Floor.h"
#include "house/HouseModel.h"
#include "house/HouseSubClasses.h"
#include "house/Level.h"
#include "house/Railing.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/WallItem.h"
#include "house/builder/EditorHouseController.h"
#include "house/builder/EditorHouseView.h"
#include "house/builder/ModHsEditProxy.h"

namespace Quorvanta::House {

// The registry argument passed to each call below is not declared in this body; the macro supplies
// it. The compiler checks the member pointers but not the strings: renaming a member in C++ leaves
// its registered name as it was, and a mistyped string still builds.
QV_REGISTER_TYPES(HouseModel) {
  // One module name is shared by all the entries, so every type here is registered under the same
  // module.
  const std::string m = kSystemModule;
  // Corner has no registered base, so its UID and LevelName are listed here rather than coming
  // from Face. A member that is not listed stays unknown to the registry.
  engine::RegisterClass<Corner>("Corner", m, registry)
      .Field("position", &Corner::position)
      .Field("UID", &Corner::UID)
      .Field("LevelName", &Corner::LevelName)
      .Field("segmentConnectors", &Corner::segmentConnectors)
      .Field("BoundConnections", &Corner::BoundConnections);
  // Like Corner, a segment stands outside the Face family and lists its own UID and LevelName. A
  // change to Face's entry therefore does not reach corners or segments.
  engine::RegisterClass<Segment>("Segment", m, registry)
      .Field("start", &Segment::start)
      .Field("end", &Segment::end)
      .Field("UID", &Segment::UID)
      .Field("LevelName", &Segment::LevelName)
      .Field("surfaceConnectors", &Segment::surfaceConnectors);
  // The common part of Surface, Floor, Roof, StairCase, CustomCutout and Railing, which all name
  // Face as their base below. A field added or renamed here concerns all six, so none of them
  // should list UID, myProperty or LevelName again.
  engine::RegisterClass<Face>("Face", m, registry)
      .Field("UID", &Face::UID)
      .Field("myProperty", &Face::myProperty)
      .Field("LevelName", &Face::LevelName);
  // An arch has neither a base nor a UID among its fields, so nothing registered here gives it an
  // identity of its own.
  engine::RegisterClass<Arch>("Arch", m, registry)
      .Field("LerpPosition", &Arch::LerpPosition)
      .Field("Width", &Arch::Width)
      .Field("Height", &Arch::Height)
      .Field("CurveStartHeight", &Arch::CurveStartHeight)
      .Field("SegmentCount", &Arch::SegmentCount)
      .Field("expanded", &Arch::expanded);
  // The string cutOutIndexs repeats the member's spelling letter for letter. Correcting only the
  // string would change the registered name while the code still builds.
  engine::RegisterClass<Surface>("Surface", m, registry)
      .Base<Face>()
      .Field("edges", &Surface::edges)
      .Field("thickness", &Surface::thickness)
      .Field("drawBottom", &Surface::drawBottom)
      .Field("isInteriorWall", &Surface::isInteriorWall)
      .Field("cutOutIndexs", &Surface::cutOutIndexs)
      .Field("myArches", &Surface::myArches);
  // Materials and tilings come in four pairs, interior, exterior, top and side cap, but colours
  // only for interior and exterior. The capitals differ too: InteriorTiling beside interiorColor,
  // so a name has to be copied exactly.
  engine::RegisterClass<SurfaceProperty>("SurfaceProperty", m, registry)
      .Field("propertyName", &SurfaceProperty::propertyName)
      .Field("UID", &SurfaceProperty::UID)
      .Field("InteriorMaterial", &SurfaceProperty::InteriorMaterial)
      .Field("ExteriorMaterial", &SurfaceProperty::ExteriorMaterial)
      .Field("TopMaterial", &SurfaceProperty::TopMaterial)
      .Field("SideCapMaterial", &SurfaceProperty::SideCapMaterial)
      .Field("InteriorTiling", &SurfaceProperty::InteriorTiling)
      .Field("ExteriorTiling", &SurfaceProperty::ExteriorTiling)
      .Field("TopTiling", &SurfaceProperty::TopTiling)
      .Field("SideCapTiling", &SurfaceProperty::SideCapTiling)
      .Field("interiorColor", &SurfaceProperty::interiorColor)
      .Field("exteriorColor", &SurfaceProperty::exteriorColor);
  // A level has a name but no UID. Its displayGizmos value reaches beyond drawing:
  // HouseUtility::isDisplayed reads it, so a level restored with false drops out of the
  // nearest-corner and nearest-segment searches.
  engine::RegisterClass<Level>("Level", m, registry)
      .Field("name", &Level::name)
      .Field("heightOffGround", &Level::heightOffGround)
      .Field("displayGizmos", &Level::displayGizmos);
  // A floor ends up with two level fields that differ only in the case of one letter: LevelName
  // from Face and its own levelName. They are separate members, so writing one leaves the other
  // unchanged.
  engine::RegisterClass<Floor>("Floor", m, registry)
      .Base<Face>()
      .Field("cornerIDs", &Floor::cornerIDs)
      .Field("extrudeUpAmount", &Floor::extrudeUpAmount)
      .Field("extrudeDownAmount", &Floor::extrudeDownAmount)
      .Field("drawSides", &Floor::drawSides)
      .Field("levelName", &Floor::levelName)
      .Field("displayColor", &Floor::displayColor)
      .Field("myCutOuts", &Floor::myCutOuts);
  // No base is named, so unlike the Face types an edge loop registers no UID, property or level.
  engine::RegisterClass<EdgeLoop>("EdgeLoop", m, registry)
      .Field("FillInFront", &EdgeLoop::FillInFront)
      .Field("FillInBack", &EdgeLoop::FillInBack)
      .Field("frontLeftOffset", &EdgeLoop::frontLeftOffset)
      .Field("backLeftOffset", &EdgeLoop::backLeftOffset)
      .Field("frontRightOffset", &EdgeLoop::frontRightOffset)
      .Field("backRightOffset", &EdgeLoop::backRightOffset)
      .Field("Height", &EdgeLoop::Height)
      .Field("DrawHouseEnd", &EdgeLoop::DrawHouseEnd)
      .Field("DrawHouseStart", &EdgeLoop::DrawHouseStart)
      .Field("HouseEndInset", &EdgeLoop::HouseEndInset)
      .Field("HouseStartInset", &EdgeLoop::HouseStartInset)
      .Field("matchSides", &EdgeLoop::matchSides)
      .Field("matchFrontBack", &EdgeLoop::matchFrontBack)
      .Field("matchFrontInsets", &EdgeLoop::matchFrontInsets)
      .Field("matchBackInsets", &EdgeLoop::matchBackInsets)
      .Field("displayInEditor", &EdgeLoop::displayInEditor);
  // Only the shape of the roof is listed; its id, property and level are registered through Face.
  engine::RegisterClass<Roof>("Roof", m, registry)
      .Base<Face>()
      .Field("LeftPoint", &Roof::LeftPoint)
      .Field("RightPoint", &Roof::RightPoint)
      .Field("Length", &Roof::Length)
      .Field("CenterPosition", &Roof::CenterPosition)
      .Field("frontRidgeInset", &Roof::frontRidgeInset)
      .Field("backRidgeInset", &Roof::backRidgeInset)
      .Field("CenterHeight", &Roof::CenterHeight)
      .Field("FasciaThickness", &Roof::FasciaThickness)
      .Field("SlopeChangeLines", &Roof::SlopeChangeLines);
  // The names startPoint and endPoint occur again under Railing. They are separate members of
  // sibling classes, each registered under its own class, and Face has neither.
  engine::RegisterClass<StairCase>("StairCase", m, registry)
      .Base<Face>()
      .Field("startPoint", &StairCase::startPoint)
      .Field("endPoint", &StairCase::endPoint)
      .Field("stairHeight", &StairCase::stairHeight)
      .Field("stairDepth", &StairCase::stairDepth)
      .Field("stairWidth", &StairCase::stairWidth)
      .Field("fillInSides", &StairCase::fillInSides)
      .Field("LipHeight", &StairCase::LipHeight)
      .Field("LipOverhang", &StairCase::LipOverhang);
  // The field cornerIDs is declared here and on Floor separately, not on Face, so a change to its
  // type has to be made in both classes.
  engine::RegisterClass<CustomCutout>("CustomCutout", m, registry)
      .Base<Face>()
      .Field("FrontSideDepth", &CustomCutout::FrontSideDepth)
      .Field("BackSideDepth", &CustomCutout::BackSideDepth)
      .Field("direction", &CustomCutout::direction)
      .Field("centerPoint", &CustomCutout::centerPoint)
      .Field("planeNormal", &CustomCutout::planeNormal)
      .Field("isCircle", &CustomCutout::isCircle)
      .Field("MeshPoints", &CustomCutout::MeshPoints)
      .Field("cornerIDs", &CustomCutout::cornerIDs);
  // Railing::Update depends on several of these values: it needs a finite bannisterSeparation
  // above 0, two non-null controlPoints and a non-null first entry in Bannisters, else it logs a
  // warning and does nothing. It overwrites startPoint and endPoint from its arguments, whereas
  // parent may be null.
  engine::RegisterClass<Railing>("Railing", m, registry)
      .Base<Face>()
      .Field("bannisterHeightOffset", &Railing::bannisterHeightOffset)
      .Field("RailingHeight", &Railing::RailingHeight)
      .Field("bannisterSeparation", &Railing::bannisterSeparation)
      .Field("BannisterScale", &Railing::BannisterScale)
      .Field("controlPoints", &Railing::controlPoints)
      .Field("Bannisters", &Railing::Bannisters)
      .Field("parent", &Railing::parent)
      .Field("startPoint", &Railing::startPoint)
      .Field("endPoint", &Railing::endPoint);
  // Not a Face, so UID is listed directly, and no level or property is registered for a wall item.
  engine::RegisterClass<WallItem>("WallItem", m, registry)
      .Field("UID", &WallItem::UID)
      .Field("wallPlacement", &WallItem::wallPlacement)
      .Field("RotationOffset", &WallItem::RotationOffset)
      .Field("localOffset", &WallItem::localOffset)
      .Field("myItem", &WallItem::myItem)
      .Field("isCutout", &WallItem::isCutout)
      .Field("Insets", &WallItem::Insets)
      .Field("surfaceID", &WallItem::surfaceID);

  // The dictionary types go through their own helper instead of RegisterClass, one call for each
  // concrete type. The six registered here are the types that the list getters of IModHouseModel
  // return by reference.
  RegisterSerializableDictionary<CornerSerDict>("CornerSerDict", m, registry);
  RegisterSerializableDictionary<SegmentSerDict>("SegmentSerDict", m, registry);
  RegisterSerializableDictionary<SurfaceSerDict>("SurfaceSerDict", m, registry);
  RegisterSerializableDictionary<SurPropSerDictionary>("SurPropSerDictionary", m, registry);
  RegisterSerializableDictionary<FloorSerDict>("FloorSerDict", m, registry);
  RegisterSerializableDictionary<LevelSerDict>("LevelSerDict", m, registry);

  // The plus sign joins the nested type to its outer class in the registered name. Several fields
  // are named differently from their counterparts on HouseModel: stairs against StairCases, roofs
  // against roofList, customCuouts against CustomCutouts. The two entries therefore cannot be
  // matched field by field through their names.
  engine::RegisterClass<HouseModel::serializationHolder>("HouseModel+serializationHolder", m,
                                                         registry)
      .Field("UID", &HouseModel::serializationHolder::UID)
      .Field("cornerList", &HouseModel::serializationHolder::cornerList)
      .Field("segmentList", &HouseModel::serializationHolder::segmentList)
      .Field("surfaceList", &HouseModel::serializationHolder::surfaceList)
      .Field("propertyList", &HouseModel::serializationHolder::propertyList)
      .Field("LevelList", &HouseModel::serializationHolder::LevelList)
      .Field("floorList", &HouseModel::serializationHolder::floorList)
      .Field("stairs", &HouseModel::serializationHolder::stairs)
      .Field("roofs", &HouseModel::serializationHolder::roofs)
      .Field("customCuouts", &HouseModel::serializationHolder::customCuouts);

  // An abstract class with no fields of its own; the entry provides the link between Behaviour and
  // HouseModel.
  engine::RegisterClass<IModHouseModel>("IModHouseModel", m, registry).Base<engine::Behaviour>();
  // The only entry here with serialization hooks, given in the order before saving, after loading.
  // Wall items, railings, the texture list and the merging flag are registered on this class but
  // not on serializationHolder, so a field added to one has to be considered for the other as
  // well.
  engine::RegisterClass<HouseModel>("HouseModel", m, registry)
      .Base<IModHouseModel>()
      .Field("UID", &HouseModel::UID)
      .Field("cornerList", &HouseModel::cornerList)
      .Field("segmentList", &HouseModel::segmentList)
      .Field("surfaceList", &HouseModel::surfaceList)
      .Field("propertyList", &HouseModel::propertyList)
      .Field("floorList", &HouseModel::floorList)
      .Field("includeInMerging", &HouseModel::includeInMerging)
      .Field("LevelList", &HouseModel::LevelList)
      .Field("textureList", &HouseModel::textureList)
      .Field("myWallItems", &HouseModel::myWallItems)
      .Field("StairCases", &HouseModel::StairCases)
      .Field("roofList", &HouseModel::roofList)
      .Field("railings", &HouseModel::railings)
      .Field("CustomCutouts", &HouseModel::CustomCutouts)
      .Field("houseJson", &HouseModel::houseJson)
      .SerializationHooks(&HouseModel::OnBeforeSerialize, &HouseModel::OnAfterDeserialize);
  // Registered although it has no fields, so that the registry knows the type by name.
  engine::RegisterClass<HouseSubClasses>("HouseSubClasses", m, registry).Base<engine::Behaviour>();
  engine::RegisterClass<ModHsEditProxy>("ModHsEditProxy", m, registry)
      .Base<engine::Behaviour>()
      .Field("UseGuide", &ModHsEditProxy::UseGuide)
      .Field("currentPropertyID", &ModHsEditProxy::currentPropertyID)
      .Field("currentLevel", &ModHsEditProxy::currentLevel)
      .Field("currentSecondLevel", &ModHsEditProxy::currentSecondLevel)
      .Field("interactableLevels", &ModHsEditProxy::interactableLevels)
      .Field("dontDrawLevels", &ModHsEditProxy::dontDrawLevels)
      .Field("showWallsOutsideEditMode", &ModHsEditProxy::showWallsOutsideEditMode)
      .Field("showWallExtrusion", &ModHsEditProxy::showWallExtrusion)
      .Field("drawWallPlanes", &ModHsEditProxy::drawWallPlanes)
      .Field("wallDimensions", &ModHsEditProxy::wallDimensions)
      .Field("defaultWallThickness", &ModHsEditProxy::defaultWallThickness)
      .Field("SnapRadius", &ModHsEditProxy::SnapRadius);
  // Registered without fields ahead of EditorHouseView, which names it as base; the chain runs
  // from Behaviour through this class to the view.
  engine::RegisterClass<IModHouseView>("IModHouseView", m, registry).Base<engine::Behaviour>();
  engine::RegisterClass<EditorHouseView>("EditorHouseView", m, registry)
      .Base<IModHouseView>()
      .Field("gizmoIcon", &EditorHouseView::gizmoIcon);
  // Derives from Behaviour directly, not from the view class, so the two editor components share
  // no registered fields.
  engine::RegisterClass<EditorHouseController>("EditorHouseController", m, registry)
      .Base<engine::Behaviour>()
      .Field("inEditMode", &EditorHouseController::inEditMode)
      .Field("lastPlacementTime", &EditorHouseController::lastPlacementTime)
      .Field("mousePoint", &EditorHouseController::mousePoint);
}

}  // namespace Quorvanta::House
