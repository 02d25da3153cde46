// Every class of the design API.
#pragma once

#include "Fusion/BRep/BRepBodies.h"
#include "Fusion/BRep/BRepBody.h"
#include "Fusion/BRep/BRepFace.h"
#include "Fusion/BRep/BRepFaces.h"
#include "Fusion/Components/Component.h"
#include "Fusion/Components/Occurrence.h"
#include "Fusion/Components/Occurrences.h"
#include "Fusion/Fusion/Design.h"
#include "Fusion/Fusion/FusionUnitsManager.h"
#include "Fusion/Fusion/PhysicalProperties.h"
#include "Fusion/FusionTypeDefs.h"
#include "Fusion/MeshData/MeshManager.h"
#include "Fusion/MeshData/TriangleMesh.h"
#include "Fusion/MeshData/TriangleMeshCalculator.h"
#include "Fusion/MeshData/TriangleMeshList.h"
#include "Fusion/SheetMetal/FlatPatternProduct.h"
