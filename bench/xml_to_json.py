"""Peer of the XML conversion benchmark: ElementTree, then maps of the same shape.

Usage: xml_to_json.py FILE. Prints "<seconds> <peak RSS KiB>".
"""
import resource
import sys
import time
import xml.etree.ElementTree as ET


def local(tag):
    return tag.rsplit('}', 1)[-1] if tag.startswith('{') else tag.split(':', 1)[-1]


def convert(root):
    # A frame: element, result, groups, order, text, child iterator, property name.
    def open_(el, name):
        result = {'@' + k: v for k, v in el.attrib.items()}
        text = el.text if el.text and el.text.strip() else ''
        return [el, result, {}, [], text, iter(el), name]

    def add(frame, name, value):
        group = frame[2].setdefault(name, [])
        frame[3].append((name, len(group)))
        group.append(value)

    def finish(frame):
        _, result, groups, order, text, _, _ = frame
        entries = [name + '[%d]' % i for name, i in order]
        for name in sorted(groups):
            values = groups[name]
            if len(values) == 1:
                result[name] = values[0]
                entries[entries.index(name + '[0]')] = name
            else:
                result[name] = values
        if entries:
            result['#nodes'] = entries
        if not result:
            return text if text else None
        if text:
            result['#text'] = text
        return result

    stack = [open_(root, local(root.tag))]
    value = None
    while stack:
        frame = stack[-1]
        child = next(frame[5], None)
        if child is None:
            stack.pop()
            value = finish(frame)
            if stack:
                add(stack[-1], frame[6], value)
            continue
        if child.tail and child.tail.strip():
            frame[4] = child.tail
        if child.tag is ET.Comment:
            add(frame, '#comment', child.text or '')
            continue
        stack.append(open_(child, local(child.tag)))
    return value


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        text = f.read()
    start = time.perf_counter()
    parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True))
    parser.feed(text)
    result = convert(parser.close())
    seconds = time.perf_counter() - start
    if not isinstance(result, dict):
        sys.exit('unexpected result')
    print('%.6f %d' % (seconds, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss))


main()
