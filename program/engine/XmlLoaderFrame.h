// The frame every XML loader runs in: mark the data set as loading, read its document one child
// of the root at a time (XmlChildReader.h) and hand each to the loader, turn any failure into the
// data set's message and the failed state, and publish "loaded" only when nothing else happened
// to the state meanwhile.
#pragma once

#include "engine/DataSets.h"
#include "engine/LoadState.h"

#include <QString>

#include <functional>
#include <pugixml.hpp>

// Calls AVisitChild with every child element of the document element of AId, in document order,
// while the state stays "running" (a stop ends the walk between two children). Each child is
// valid only during its call. The caller has emptied its containers.
void RunXmlLoaderFrame(TDataSet AId, TLoadState& AState, const QString& AFailureMessage,
                       const std::function<void(const pugi::xml_node& AChild)>& AVisitChild);

// Text of an element as a DOM reader sees it: all its character data, descendants included.
QString NodeText(const pugi::xml_node& ANode);

// Integer value of an element text; throws std::invalid_argument when it is not an integer.
int StrictInteger(const QString& AText);
