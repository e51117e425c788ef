/*
 * Runs a loader over a data set's XML. It claims the load state, reads the children one at a time
 * through TXmlChildReader, passes each to the visitor, and then settles the state. NodeText and
 * StrictInteger are the helpers loaders use to read element values.
 */
#include "engine/XmlLoaderFrame.h"

#include "engine/LoaderMessages.h"
#include "engine/XmlChildReader.h"

#include <stdexcept>

namespace {
// Appends text and CDATA in document order and descends into child elements, so comments and
// processing instructions add nothing.
void AppendText(const pugi::xml_node& ANode, std::string& AOut) {
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            AOut += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, AOut);
    }
}
} // namespace

QString NodeText(const pugi::xml_node& ANode) {
    const pugi::xml_node first = ANode.first_child();
    if (!first)
        return QString();
    // A single text child is converted directly, without building the concatenated string.
    if (!first.next_sibling() &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return QString::fromUtf8(first.value());
    std::string text;
    AppendText(ANode, text);
    return QString::fromStdString(text);
}

int StrictInteger(const QString& AText) {
    bool ok = false;
    // Surrounding spaces are trimmed, so " 12 " gives 12, while "12a", an empty text or a value
    // outside int throw.
    const int value = AText.trimmed().toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument("not an integer: " + AText.toStdString());
    return value;
}

void RunXmlLoaderFrame(TDataSet AId, TLoadState& AState, const QString& AFailureMessage,
                       const std::function<void(const pugi::xml_node& AChild)>& AVisitChild) {
    // A stop requested before this loader began leaves the data set untouched.
    int state = AState.load(std::memory_order_acquire);
    // On failure the weak exchange reloads state, so a stop that arrives meanwhile is still seen;
    // the loop also absorbs spurious failures.
    do {
        if (state == LoadStopRequested)
            return;
    } while (!AState.compare_exchange_weak(state, LoadRunning, std::memory_order_acq_rel));
    try {
        // The compressed stream is released when the reader is done with it.
        const std::unique_ptr<TResourceStream> stream = TakeResourceStream(AId);
        TXmlChildReader reader(stream.get());
        // A stop or failure is seen only between two children.
        while (ReadState(AState) == LoadRunning) {
            const pugi::xml_node child = reader.Next();
            if (!child)
                break;
            AVisitChild(child);
        }
    } catch (...) {
        ShowLoaderMessage(AFailureMessage);
        WriteState(AState, LoadFailed);
    }
    // Moves to done only if still running, so a failed or stopped state is kept.
    int expected = LoadRunning;
    AState.compare_exchange_strong(expected, LoadDone, std::memory_order_acq_rel);
}
