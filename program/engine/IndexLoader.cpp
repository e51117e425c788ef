/*
 * Turns the XML of the four index data sets into the global letter lists. LoadIndex picks the list
 * and load state for a type, empties the list and passes each top-level node to
 * RunXmlLoaderFrame's callback. Each 'letter' node becomes a TAlphaLetter whose mainTerm children
 * are read by ReadIndexTerm or, for the two tables, ReadTableTerm. Both readers recurse into
 * nested term elements, share ReadReference for the title and cross-references, and report unknown
 * elements through ShowLoaderMessage without stopping. Every child loop checks IsLoading on the
 * load state, so a load that ends early leaves the lists partly filled.
 */
#include "engine/IndexLoader.h"

#include "engine/EngineGlobals.h"
#include "engine/LoaderMessages.h"
#include "engine/XmlLoaderFrame.h"

#include <cstring>

namespace {

bool Named(const pugi::xml_node& ANode, const char* AName) {
    return std::strcmp(ANode.name(), AName) == 0;
}

void ReportUnhandled(const pugi::xml_node& ANode) {
    ShowLoaderMessage(
        QStringLiteral("Unhandled node type: %1").arg(QString::fromUtf8(ANode.name())));
}

// Visits element children only, so text and comment nodes are skipped; the state is checked before
// each child so that a stop takes effect in the middle of a list.
template <class F>
void ForEachChild(const pugi::xml_node& ANode, const TLoadState& AState, F AVisit) {
    for (pugi::xml_node child = ANode.first_child(); child && IsLoading(AState);
         child = child.next_sibling())
        if (child.type() == pugi::node_element)
            AVisit(child);
}

// Fields that both walks share; false when the element is none of them.
bool ReadReference(const pugi::xml_node& AChild, TTerm& ATerm) {
    // The title goes through ReadTermTitle so that nemod modifiers are kept; the other references
    // take the element's text as it is.
    if (Named(AChild, "title"))
        ATerm.FTitle = ReadTermTitle(AChild);
    else if (Named(AChild, "see"))
        ATerm.FSee = NodeText(AChild);
    else if (Named(AChild, "seeAlso"))
        ATerm.FSeeAlso = NodeText(AChild);
    else if (Named(AChild, "manif"))
        ATerm.FManifest = NodeText(AChild);
    else
        return false;
    return true;
}

// The text of a cell. Most cells of the tables are the placeholders "--" and "-"; all of them
// share one copy of each.
QString CellText(const pugi::xml_node& ACell) {
    static const QString dashes = QStringLiteral("--");
    static const QString dash = QStringLiteral("-");
    const pugi::xml_node first = ACell.first_child();
    // Fast path for a cell holding one text node that is exactly "--" or "-": it returns the
    // shared static copy. Any other cell goes through NodeText.
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) {
        const char* value = first.value();
        if (!std::strcmp(value, "--"))
            return dashes;
        if (!std::strcmp(value, "-"))
            return dash;
    }
    return NodeText(ACell);
}

// One cell of a table row. A column outside 2..7 has no slot; it is reported like an unknown
// element and skipped, so nothing is ever written beside the six slots.
void ReadCell(const pugi::xml_node& ACell, TTerm& ATerm) {
    const int column = StrictInteger(QString::fromUtf8(ACell.attribute("col").value()));
    if (column < 2 || column > 7) {
        ReportUnhandled(ACell);
        return;
    }
    // col="2" fills slot 0 and col="7" fills slot 5.
    ATerm.FCodesInCell[static_cast<std::size_t>(column - 2)] = CellText(ACell);
}

struct TIndexTarget {
    TDataSet DataSet;
    TLoadState* State;
    TAlphaLetterList* List;
    bool IsTable;
};

// Types 1 and 2 are the two indexes, 3 and 4 the tables. The null fallback is never reached from
// LoadIndex, which checks the range first.
TIndexTarget TargetOf(int AType) {
    switch (AType) {
    case 1:
        return {TDataSet::DIndex, &DiseaseIndexLoadState, DiseaseIndexList, false};
    case 2:
        return {TDataSet::EIndex, &ExternalIndexLoadState, ExternalIndexList, false};
    case 3:
        return {TDataSet::TableOfDrugs, &DrugTableLoadState, DrugTableList, true};
    case 4:
        return {TDataSet::TableOfNeoplasms, &NeoplasmTableLoadState, NeoplasmTableList, true};
    }
    return {TDataSet::DIndex, nullptr, nullptr, false};
}

} // namespace

QString ReadTermTitle(const pugi::xml_node& ATitle) {
    // A title made of a single text node is returned without concatenation. Otherwise text and
    // CDATA are appended, each nemod is wrapped in spaces, and other elements are dropped: "Fever"
    // followed by nemod "(inanition)" gives "Fever (inanition) ".
    const pugi::xml_node first = ATitle.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata)
        return QString::fromUtf8(first.value());
    QString title;
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            title += QString::fromUtf8(child.value());
        else if (child.type() == pugi::node_element && Named(child, "nemod"))
            title += QLatin1Char(' ') + NodeText(child) + QLatin1Char(' ');
    }
    return title;
}

std::unique_ptr<TTerm> ReadIndexTerm(const pugi::xml_node& ANode, TTerm::TParent AParent,
                                     int ALevel, const TLoadState& AState) {
    auto term = std::make_unique<TTerm>(AParent, ALevel);
    // self stays valid after term is returned, because the heap object does not move with the
    // unique_ptr; sub-terms get it as their parent at level ALevel + 1.
    TTerm* self = term.get();
    ForEachChild(ANode, AState, [&](const pugi::xml_node& child) {
        if (ReadReference(child, *self))
            return;
        if (Named(child, "code"))
            self->FCode = NodeText(child);
        else if (Named(child, "seecat"))
            self->FSeeCat = NodeText(child);
        else if (Named(child, "subcat"))
            self->FSubCat = NodeText(child);
        else if (Named(child, "term"))
            self->FSubTermList.push_back(ReadIndexTerm(child, self, ALevel + 1, AState));
        else
            ReportUnhandled(child);
    });
    return term;
}

std::unique_ptr<TTerm> ReadTableTerm(const pugi::xml_node& ANode, TTerm::TParent AParent,
                                     int ALevel, const TLoadState& AState) {
    auto term = std::make_unique<TTerm>(AParent, ALevel);
    TTerm* self = term.get();
    // The table walk reads cells in place of code, seecat and subcat, so those elements are
    // reported as unhandled here.
    ForEachChild(ANode, AState, [&](const pugi::xml_node& child) {
        if (ReadReference(child, *self))
            return;
        if (Named(child, "cell"))
            ReadCell(child, *self);
        else if (Named(child, "term"))
            self->FSubTermList.push_back(ReadTableTerm(child, self, ALevel + 1, AState));
        else
            ReportUnhandled(child);
    });
    return term;
}

void LoadIndex(int AType) {
    if (AType < 1 || AType > 4)
        return;
    // Creates the containers if they are missing, so that target.List is never null below.
    CreateGlobalContainers();
    const TIndexTarget target = TargetOf(AType);
    // Clearing first makes a repeated load replace the letters instead of appending to them.
    target.List->clear();
    const TLoadState& state = *target.State;
    RunXmlLoaderFrame(target.DataSet, *target.State,
                      QStringLiteral("Load Alpha Search File Fail1!"),
                      [&](const pugi::xml_node& node) {
                          // Top-level nodes other than letter are ignored without a report, as are
                          // letter children other than title and mainTerm.
                          if (!Named(node, "letter"))
                              return;
                          // The letter is appended before its terms are read, so it stays in the
                          // list even when the walk stops partway; its main terms take it as
                          // parent at level 0.
                          target.List->push_back(std::make_unique<TAlphaLetter>());
                          TAlphaLetter* letter = target.List->back().get();
                          ForEachChild(node, state, [&](const pugi::xml_node& child) {
                              if (Named(child, "title"))
                                  letter->FLetter = NodeText(child);
                              else if (Named(child, "mainTerm"))
                                  letter->FMainTermList.push_back(
                                      target.IsTable ? ReadTableTerm(child, letter, 0, state)
                                                     : ReadIndexTerm(child, letter, 0, state));
                          });
                      });
}
